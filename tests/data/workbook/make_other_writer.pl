#!/usr/bin/perl
# Makes the legacy workbooks of the import tests written by another writer than a spreadsheet
# program: Spreadsheet::WriteExcel (Debian's libspreadsheet-writeexcel-perl, not a build
# dependency), as a program of the user's own might write them (run once; the files are kept):
#
#     perl make_other_writer.pl
#
# Each holds its table on a first sheet "Sheet1" and a second sheet "Notes" with a line of
# text and a chart of the table embedded in it (the chart's records stand inside the notes
# sheet, which is where libfreexl finds no worksheet).
#
# tube-otherwriter.xls         the 16 tubes of the shipped tube system 1 (data/tables/
#                              tube_0001_copper_typeL.csv) in the layout of the tube editor's
#                              export, named "COPPER TYPE L, ANOTHER WRITER"; F2 a formula
#                              counting the tube rows, saved with its value
# refrigerant-otherwriter.xls  R-404A from -40 to -30 °C (data/tables/refrigerant_R0003_*.csv)
#                              in the layout of the refrigerant import
use strict;
use utf8;
use warnings;
use File::Basename qw(dirname);
use Spreadsheet::WriteExcel;

my $here = dirname(__FILE__);
my $tables = "$here/../../../data/tables";

sub rows_of {
    my ($file) = @_;
    open(my $in, '<:encoding(UTF-8)', $file) or die "$file: $!";
    my $head = <$in>;
    my @rows;
    while (my $line = <$in>) {
        $line =~ s/\r?\n$//;
        push @rows, [split /,/, $line];
    }
    return @rows;
}

sub notes_with_chart {
    my ($book, $series) = @_;
    my $notes = $book->add_worksheet('Notes');
    $notes->write_string(0, 0, 'Checked against the source table.');
    my $chart = $book->add_chart(type => 'line', embedded => 1);
    $chart->add_series(values => $series);
    $notes->insert_chart(2, 1, $chart);
}

{
    my @tubes = rows_of("$tables/tube_0001_copper_typeL.csv");
    my $book = Spreadsheet::WriteExcel->new("$here/tube-otherwriter.xls") or die $!;
    my $sheet = $book->add_worksheet('Sheet1');
    $sheet->write_string(0, 0, 'COPPER TYPE L, ANOTHER WRITER');
    $sheet->write_string(1, 1, 'MATERIAL :');
    $sheet->write_string(1, 2, 'COPPER');
    $sheet->write_string(1, 4, 'PIPES :');
    $sheet->write_formula(1, 5, '=COUNT(A6:A65536)', undef, scalar @tubes);
    $sheet->write_string(1, 6, 'DENSITY :');
    $sheet->write_number(1, 7, $tubes[0][6]);
    my @heads = ('No', 'NOMINAL DIAMETER', 'OUTER DIAMETER', 'INNER DIAMETER', '', 'INSIDE AREA', 'WEIGHT',
                 'AREA / 1000', 'ROUGHNESS');
    my @units = ('', '', '[mm]', '[mm]', '', '[mm²]', '[kg/m]', '[mm² / 1000]', '[mm]');
    for my $c (0 .. 8) {
        $sheet->write_string(3, $c, $heads[$c]) if $heads[$c] ne '';
        $sheet->write_utf16be_string(4, $c, pack('n*', unpack('U*', $units[$c]))) if $units[$c] ne '';
    }
    my $row = 5;
    for my $t (@tubes) {
        my ($size, $out, $in, $area, $weight, $rough) = @$t;
        $sheet->write_number($row, 0, $row - 4);
        $sheet->write_string($row, 1, $size);
        $sheet->write_number($row, 2, $out);
        $sheet->write_number($row, 3, $in);
        $sheet->write_number($row, 5, $area);
        $sheet->write_number($row, 6, $weight);
        $sheet->write_number($row, 7, $area / 1000);
        $sheet->write_number($row, 8, $rough);
        ++$row;
    }
    notes_with_chart($book, '=Sheet1!$D$6:$D$' . $row);
    $book->close() or die $!;
}

{
    my ($csv) = glob("$tables/refrigerant_R0003_*.csv");
    my @rows = grep { $_->[0] >= -40 && $_->[0] <= -30 } rows_of($csv);
    my $book = Spreadsheet::WriteExcel->new("$here/refrigerant-otherwriter.xls") or die $!;
    my $sheet = $book->add_worksheet('Sheet1');
    $sheet->write_string(0, 0, 'R-404A');
    my $row = 4;
    for my $r (@rows) {
        # The table's columns: temperature, pressures, volumes, densities, enthalpies of liquid
        # and vapour, latent heat, entropies (the CSV holds the latent heat before the vapour's).
        my @cells = ($r->[0], $r->[1], $r->[2], $r->[3], $r->[4], $r->[5], $r->[6], $r->[7], $r->[9], $r->[8],
                     $r->[10], $r->[11]);
        $sheet->write_number($row, $_, $cells[$_]) for 0 .. 11;
        ++$row;
    }
    notes_with_chart($book, '=Sheet1!$B$5:$B$' . $row);
    $book->close() or die $!;
}
