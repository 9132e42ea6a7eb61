#pragma once
// The start of every program of the suite (Duvalon, KANALDEX, Kryons and duvalon-calc): the
// program folder prepared one way, so the three programs find the same tables whatever the
// program that first meets a fresh folder.

#include "platform/appfolder.h"

// PrepareProgramFolder (the shipped files the folder lacks copied in, never over a file the
// folder has, and no table that MayCopyShippedTable keeps out: said once in
// report.seed.heldBack), then the shipped tube and refrigerant tables kept available: a shipped table
// whose file name a table of the user holds is copied in under the first free number of its
// kind ("0004.rpt", "R0009.tbl"), unless a table of the folder already holds that tube system
// (its name) or that refrigerant, or the folder was given that shipped table before (the
// record "Seeded.lst": the table under its name is the user's version of it, edited or
// renamed), or a table of the folder cannot be read (it may be that one: it is named in
// report.seed.skipped). Such copies are listed in report.seed.copied as
// "R0009.tbl (shipped as R0001.tbl)" and said at start (report.seed.restored).
ProgramFolderReport PrepareSuiteProgramFolder();

// Whether the shipped table `name` of `shippedFolder`, which `target` lacks, may be copied
// in: not while a table of `target` holds its tube system (the name in its records) or its
// refrigerant under another file name, since that table is the user's version of it,
// renamed, and projects of it go with that table; nor, when the folder was given it before
// (the user may have renamed it), while a table of its kind cannot be read (it may be that
// one). Any other file may.
bool MayCopyShippedTable(const QString& shippedFolder, const QString& target, const QString& name);

// Copies of the shipped tables of `shippedFolder` displaced in `target` (see above); what was
// copied, kept out (MayCopyShippedTable) and what failed are added to `report`.
void KeepShippedTablesAvailable(const QString& shippedFolder, const QString& target, SeedReport& report);

// The messages of a start: the program folder cannot be written, files under a table's name
// were left unread, shipped files could not be copied into it, shipped tables were copied
// back (or under a free number), or were kept out for a table of the user's. Nothing is shown when all went well.
void TellProgramFolderProblems(const ProgramFolderReport& report);

// What a start says of the shipped tables it copied in (SeedReport::restored).
QString ShippedTablesCopiedText(const SeedReport& seed);

// What a start says of the shipped tables it kept out (SeedReport::heldBack).
QString ShippedTablesKeptOutText(const SeedReport& seed);

// Why no calculation may run on the program folder ("" when it may): a shipped data file that
// every calculation reads (the fittings, viscosity and oil-return tables), which the
// installation's data hold, is missing from it, so the figures would come from other values
// than the shipped ones. Names the files.
QString MissingShippedDataText();
