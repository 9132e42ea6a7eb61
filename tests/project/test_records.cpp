/*
 * Tests of the fixed-width project records, the files that hold them and the project-state
 * routines that read and rewrite the work file. Records built in code are compared byte for byte
 * with golden fixtures and round-tripped through files. Damaged or wrong-length files must be
 * refused, with the file name in the error. NormalizeSections, ClearProjectData,
 * ConfirmDiscardData, MakeIntroCheckArray, ResetProjectGlobals and ReviveStudy run against files
 * written by the tests themselves. Tables go into a temporary folder that initTestCase publishes
 * as DUVALON_APP_FOLDER, and init empties that folder before each test so no test sees another's
 * tables.
 */
#include "platform/settings.h"
#include "project/projectstate.h"
#include "project/recordio.h"
#include "project/refrigerantrecord.h"
#include "project/sectionfile.h"
#include "project/sectionrecord.h"
#include "project/tuberecord.h"
#include "project/workfile.h"
#include "platform/messages.h"

#include <QtTest>

namespace {

// Reads a fixture whole from the project subfolder of the test data. A missing or unreadable
// fixture stops the whole run through qFatal rather than failing one test, since every byte
// comparison would then be meaningless.
QByteArray fixture(const char* name)
{
    // DUVALON_TEST_DATA must expand to a string literal, because it is joined to "/project/" by
    // literal concatenation at compile time.
    QFile f(QStringLiteral(DUVALON_TEST_DATA "/project/") + QLatin1String(name));
    if (!f.open(QIODevice::ReadOnly))
        qFatal("missing fixture %s", name);
    return f.readAll();
}

// The same distinctive values that make_golden.py packs.
SectionRecord goldenSection()
{
    // Starting from blank means that any field not set below keeps its blank value, both in the
    // record and in the golden bytes.
    SectionRecord r = SectionRecord::blank();
    r.RecordNumber = 7;
    r.Client = QStringLiteral("Μηχανικός Α.Ε.");
    r.Thema = QStringLiteral("Ψυκτικός θάλαμος 3 - Θεσσαλονίκη");
    r.Units = QStringLiteral("0");
    r.LineName = QStringLiteral("LIQUID");
    // The padded form that MakeSectionName(12, "3") produces; the sectionNames rows check the same
    // string.
    r.SectionName = QStringLiteral(" 12/3  ");
    r.Capacity = 12.5f;
    r.Length = 23.25f;
    r.RiserLength = 4.5f;
    r.MassFlow = 1.125f;
    r.VolumeFlow = 33.0f;
    // Fitting counts run 1..12 and riser counts run 100..111. The last riser slot (k = 11) gives
    // 111, the value read back as ROtherEquim in later tests.
    for (int k = 0; k < 12; ++k) {
        r.setFittingCount(k, qint16(k + 1));
        r.setRiserFittingCount(k, qint16(100 + k));
    }
    r.RiserNomiDiameter = QStringLiteral("1 3/8");
    r.RiserInDiameter = 32.13f;
    r.RefKind = QStringLiteral("R-404A");
    // 23 characters of text plus 60 x's make 83 characters, longer than the field. The record
    // keeps only the first 78, as the size check in sectionRecordMatchesGoldenBytes shows.
    r.PipeType = QStringLiteral("ΧΑΛΚΟΣ ASTM B88 TYPE L ") + QString(60, QLatin1Char('x'));
    r.PipeFileNo = 1;
    r.TotalCapacity = 20;
    r.MinCapacity = 10;
    r.MinEvapTemp = -12;
    r.MinCondTemp = 35;
    r.EvapTemp = -10;
    r.CondTemp = 40;
    r.DesignDrop = 1;
    r.UnitsC = 3;
    r.GradEv = 1;
    r.GradCon = 1;
    r.GradDrop = 1;
    r.Coolers = 2;
    r.SecondRiserNomi = QStringLiteral("1 1/8");
    r.SecondRiserIn = 26.04f;
    r.SubCooling = 4.25f;
    r.TotalPenalty = 0.75f;
    r.TotalPresDrop = 38.5f;
    r.TOTALKRYONWEIGHT = 12345.0f;
    r.CondRecNomi = QStringLiteral("7/8");
    r.NomiDiameter = QStringLiteral("5/8");
    r.OutDiameter = 15.875f;
    r.Indiameter = 14.453f;
    r.PipeArea = 164.06f;
    r.PipeWeight = 0.3f;
    r.Roughness = 0.0015f;
    r.Velocity = 0.45f;
    r.Reynolds = 0;
    r.LamdaCoef = 0.0042f;
    r.RCoef = 0;
    r.PresDrop = 12.75f;
    r.AvaiTemp = 0.31f;
    // KryonWeight feeds the network weight in reviveStudy: three copies of this record sum to 3 *
    // 456.5.
    r.KryonWeight = 456.5f;
    r.AeroCooler = 1;
    return r;
}

// A section of a small network: number, fed section ("COM"/"REC" or a number), air cooler.
SectionRecord section(int own, const QString& other, qint16 aero)
{
    // A blank record with only a name, a cooler mark and a length. The fixed Length of 10 lets the
    // normalize test show that section data is left alone.
    SectionRecord r = SectionRecord::blank();
    // own and other are combined in the padded "nnn/xxx" form that the sectionNames rows describe.
    r.SectionName = MakeSectionName(own, other);
    r.AeroCooler = aero;
    r.Length = 10;
    return r;
}

// Answers No to every question and counts what it was asked.
class RefusingMessages : public MessageService
{
public:
    // Ignores the message text and the button code. It counts each box and always answers
    // AnswerNo, so code that asks a question takes its refusal path.
    int show(const QString&, int, const QString&) override
    {
        ++boxes;
        return AnswerNo;
    }
    void beep() override { ++beeps; }
    void playSound(const QString&) override {}
    int boxes = 0;
    int beeps = 0;
};

} // namespace

// Each slot below is one test. The private helpers and the temporary folder are shared by all of
// them.
class TestRecords : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    // Builds a path inside the temporary folder that serves as the program folder for the code
    // under test.
    QString appFile(const QString& name) const { return m_dir.path() + QLatin1Char('/') + name; }

    // Writes a two-row refrigerant table whose rows carry the given kind. MakeIntroCheckArray
    // finds a refrigerant's position by this kind. QVERIFY here returns only from this helper, so
    // a calling test carries on after a failed write, but the failure is still recorded.
    void writeRefrigerantTable(const QString& name, const QString& kind)
    {
        RefrigerantRecord r;
        r.TableTitle = kind + QStringLiteral(" test table");
        r.RefKind = kind;
        r.RecordID = 1;
        QVERIFY(WriteRefrigerantTable(appFile(name), {r, r}));
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // This must be set before any code under test looks up the program folder, so it happens
        // once, before the first test.
        qputenv("DUVALON_APP_FOLDER", m_dir.path().toLocal8Bit());
    }

    void init()
    {
        // Only plain files are removed. This is enough because the tests create nothing else in
        // the folder.
        for (const QString& f : QDir(m_dir.path()).entryList(QDir::Files))
            QFile::remove(appFile(f));
    }

    // Walks the field table in order. Each field must start exactly where the previous one ended,
    // and the 73 widths must add up to SectionRecord::Size. The field name is the failure message,
    // so a mismatch points at the first misplaced field.
    void fieldTableIsContiguous()
    {
        int count = 0;
        const SectionFieldInfo* t = SectionFieldTable(&count);
        QCOMPARE(count, 73);
        int next = 0;
        for (int i = 0; i < count; ++i) {
            QVERIFY2(t[i].offset == next, t[i].name);
            next += t[i].width;
        }
        QCOMPARE(next, SectionRecord::Size);
    }

    // Checks in both directions: the record built in code must encode to the fixture, and the
    // fixture must decode to a record that encodes back unchanged.
    void sectionRecordMatchesGoldenBytes()
    {
        const QByteArray golden = fixture("golden_section.bin");
        // 470 bytes is the current section layout; this size is used again to truncate a file in
        // sectionFilesRefuseDamagedInput.
        QCOMPARE(golden.size(), 470);
        QCOMPARE(goldenSection().toBytes(), golden);
        const SectionRecord back = SectionRecord::fromBytes(golden);
        QCOMPARE(back.toBytes(), golden);
        QCOMPARE(back.Thema.trimmed(), QStringLiteral("Ψυκτικός θάλαμος 3 - Θεσσαλονίκη"));
        QCOMPARE(back.PipeType.size(), 78); // cut to the field
        QCOMPARE(back.ROtherEquim, qint16(111));
        QCOMPARE(back.AeroCooler, qint16(1));
        QCOMPARE(back.KryonWeight, 456.5f);
        // The golden record carries calculated values, so it counts as holding a result.
        QVERIFY(back.hasResult());
    }

    // The old layout is 442 bytes, 28 fewer than the current 470. Converting pads the old
    // 50-character PipeType with 28 spaces to 78 characters, which accounts for exactly that
    // difference.
    void oldSectionRecordConverts()
    {
        const QByteArray old = fixture("golden_old_section.bin");
        QCOMPARE(old.size(), 442);
        const OldSectionRecord o = OldSectionRecord::fromBytes(old);
        QCOMPARE(o.toBytes(), old);
        const SectionRecord n = o.toSectionRecord();
        const QByteArray bytes = n.toBytes();
        const QByteArray golden = fixture("golden_section.bin");
        // Everything but the longer title equals the current-layout record.
        QCOMPARE(bytes.left(246), golden.left(246));
        QCOMPARE(bytes.mid(324), golden.mid(324));
        QCOMPARE(n.PipeType, o.PipeType + QString(28, QLatin1Char(' ')));
        QCOMPARE(o.PipeType.size(), 50);
    }

    // Tube and refrigerant rows are decoded from a raw pointer, then re-encoded and compared with
    // the fixtures, so any field read at a wrong offset shows up twice.
    void tableRecordsMatchGoldenBytes()
    {
        const QByteArray tube = fixture("golden_tube.bin");
        const TubeRecord t = TubeRecord::fromBytes(tube.constData());
        QCOMPARE(t.toBytes(), tube);
        QCOMPARE(t.NomiDiameter.trimmed(), QStringLiteral("1 3/8"));
        QCOMPARE(t.Material.trimmed(), QStringLiteral("ΧΑΛΚΟΣ"));
        QCOMPARE(t.RecordNumber, qint16(9));
        QCOMPARE(t.SpecGrav, 8940.0f);

        const QByteArray ref = fixture("golden_refrigerant.bin");
        const RefrigerantRecord r = RefrigerantRecord::fromBytes(ref.constData());
        QCOMPARE(r.toBytes(), ref);
        QCOMPARE(r.RefKind.trimmed(), QStringLiteral("R-134a"));
        QCOMPARE(r.RecordID, qint16(61));
        QCOMPARE(r.SatTemp, qint16(0));
        QCOMPARE(r.AbsPres, 292.8f);
        QCOMPARE(r.VapEntropy, 1.7271f);
    }

    // Text fields are fixed width on both sides. A 100-character title comes back cut to 78, and a
    // 1-character name comes back padded with spaces to 7.
    void textFieldsArePaddedAndCut()
    {
        SectionRecord r = SectionRecord::blank();
        r.Thema = QString(100, QLatin1Char('T'));
        r.SectionName = QStringLiteral("1");
        const SectionRecord back = SectionRecord::fromBytes(r.toBytes());
        QCOMPARE(back.Thema, QString(78, QLatin1Char('T')));
        QCOMPARE(back.SectionName, QStringLiteral("1      "));
    }

    // The number is right-justified in three columns, then a slash, then the other part
    // left-justified in three. For example, 7 and "12" give "  7/12 ", and 105 fills all three
    // number columns.
    void sectionNames_data()
    {
        QTest::addColumn<int>("own");
        QTest::addColumn<QString>("other");
        QTest::addColumn<QString>("name");
        QTest::newRow("suction 1") << 1 << "COM" << "  1/COM";
        QTest::newRow("liquid 1") << 1 << "REC" << "  1/REC";
        QTest::newRow("12 feeds 3") << 12 << "3" << " 12/3  ";
        QTest::newRow("7 fed from 12") << 7 << "12" << "  7/12 ";
        QTest::newRow("105 feeds 12") << 105 << "12" << "105/12 ";
    }
    // Parsing must invert building: the own number comes back as an int and the other part comes
    // back without its padding ("3", not "3  ").
    void sectionNames()
    {
        QFETCH(int, own);
        QFETCH(QString, other);
        QFETCH(QString, name);
        QCOMPARE(MakeSectionName(own, other), name);
        QCOMPARE(SectionOwnNumber(name), own);
        QCOMPARE(SectionOtherPart(name), other);
    }

    void sectionFilesRefuseDamagedInput()
    {
        const QString path = appFile(QStringLiteral("P.DVF"));
        QVector<SectionRecord> recs{goldenSection(), goldenSection(), goldenSection()};
        QVERIFY(WriteSectionFile(path, recs));
        // The count is file length divided by record size; three records make 1410 bytes.
        QCOMPARE(SectionRecordCount(path), 3);

        SectionRecord r2;
        // Record numbers are 1-based. With three records, 3 is read, while 4 and 0 are both
        // refused.
        QVERIFY(ReadSectionRecord(path, 3, r2));
        QVERIFY(!ReadSectionRecord(path, 4, r2));
        QVERIFY(!ReadSectionRecord(path, 0, r2));

        // Truncated: refused with a message, the caller's list untouched.
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadWrite));
        // 1040 bytes is two whole records and 100 extra bytes. That is not a whole number of
        // records, so both the full read and the count (-1) refuse the file.
        QVERIFY(f.resize(470 * 2 + 100));
        f.close();
        QVector<SectionRecord> out{SectionRecord::blank()};
        QString error;
        QVERIFY(!ReadSectionFile(path, out, &error));
        // The failed read leaves the caller's one-element vector as it was instead of clearing it.
        QCOMPARE(out.size(), 1);
        QVERIFY(error.contains(QStringLiteral("P.DVF")));
        QCOMPARE(SectionRecordCount(path), -1);
        QVERIFY(!ReadSectionFile(appFile(QStringLiteral("missing.DVF")), out, &error));

        // Tables of the wrong length and empty tables are refused too.
        QFile t(appFile(QStringLiteral("0001.RPT")));
        QVERIFY(t.open(QIODevice::WriteOnly));
        // A tube table of 156 bytes, a length the reader must refuse.
        t.write(QByteArray(146 + 10, 'x'));
        t.close();
        QVector<TubeRecord> tubes;
        QVERIFY(!ReadTubeTable(t.fileName(), tubes, &error));
        QVERIFY(error.contains(QStringLiteral("0001.RPT")));
        // An existing but empty refrigerant table is refused just like a wrong-length one.
        QFile e(appFile(QStringLiteral("R0001.tbl")));
        QVERIFY(e.open(QIODevice::WriteOnly));
        e.close();
        QVector<RefrigerantRecord> rows;
        QVERIFY(!ReadRefrigerantTable(e.fileName(), rows, &error));
        // Tube table names are the file number zero-padded to four digits, with an upper-case .RPT
        // extension.
        QCOMPARE(TubeTableFileName(5), QStringLiteral("0005.RPT"));
    }

    void normalizeSectionsNumbersCoolersAndTwins()
    {
        // Six suction sections; 2, 5 and 6 are air coolers, and 4, marked -1, is one too
        // (any non-zero mark counts; normalizing writes 1).
        QVector<SectionRecord> recs;
        // Rows 0..5 are suction, row 6 (a second "1/COM") ends up as the discharge line, and rows
        // 7..12 are liquid.
        recs << section(1, "COM", 0) << section(2, "1", 1) << section(3, "1", 0) << section(4, "3", -1)
             << section(5, "3", 1) << section(6, "1", 1);
        recs << section(1, "COM", 0);
        // The liquid marks deliberately differ from the suction ones (4 is marked, 2, 5 and 6 are
        // not). Matching marks in the output therefore show they are copied from the suction twin.
        recs << section(1, "REC", 0) << section(2, "1", 0) << section(3, "1", 0) << section(4, "3", 1)
             << section(5, "3", 0) << section(6, "1", 0);
        // A preset of 9 makes it visible which records get a cooler number and which are left
        // alone.
        for (auto& r : recs)
            r.Coolers = 9;
        QVERIFY(WriteSectionFile(WorkFilePath(), recs));

        ProjectState st;
        // 90 characters, which comes out cut to the 78-character title field on every record.
        st.ProjectTitle = QString(90, QLatin1Char('P'));
        st.ClientLine = QStringLiteral("Project manager :  Γ. Παπαδόπουλος ");
        st.RefrigerantName = QStringLiteral("R-404A");
        st.PipeTypeTitle = QStringLiteral("Copper");
        st.PipeFileNumber = 1;
        st.CapacityUnit = 3;
        QString error;
        QVERIFY2(NormalizeSections(st, &error), qPrintable(error));
        QCOMPARE(st.CoolerCount, qint16(4));
        // Normalizing keeps only the text after the colon, trimmed at both ends.
        QCOMPARE(st.ClientLine, QStringLiteral("Γ. Παπαδόπουλος"));

        QVector<SectionRecord> out;
        QVERIFY(ReadSectionFile(WorkFilePath(), out));
        QCOMPARE(out.size(), 13);
        // Air coolers are numbered in suction order: sections 2, 4, 5 and 6 become coolers 1..4,
        // while 1 and 3 keep the preset 9. That gives a CoolerCount of 4.
        const int coolers[6] = {9, 1, 9, 2, 3, 4};
        for (int i = 0; i < 6; ++i) {
            QCOMPARE(out[i].LineName.trimmed(), QStringLiteral("SUCTION"));
            QCOMPARE(out[i].Coolers, qint16(coolers[i]));
            QCOMPARE(out[i].AeroCooler, qint16(recs[i].AeroCooler != 0 ? 1 : 0));
            QCOMPARE(out[7 + i].LineName.trimmed(), QStringLiteral("LIQUID"));
            QCOMPARE(out[7 + i].AeroCooler, qint16(recs[i].AeroCooler != 0 ? 1 : 0));
            // Each liquid section takes its cooler number from the suction section with the same
            // own number.
            QCOMPARE(out[7 + i].Coolers, out[i].Coolers);
        }
        QCOMPARE(out[6].LineName.trimmed(), QStringLiteral("DISCHARGE"));
        for (int i = 0; i < 13; ++i) {
            // Records are renumbered 1..13 in file order, whatever number they carried before.
            QCOMPARE(out[i].RecordNumber, qint16(i + 1));
            QCOMPARE(out[i].Thema, QString(78, QLatin1Char('P')));
            QCOMPARE(out[i].Client.trimmed(), QStringLiteral("Γ. Παπαδόπουλος"));
            QCOMPARE(out[i].RefKind.trimmed(), QStringLiteral("R-404A"));
            QCOMPARE(out[i].UnitsC, qint16(3));
            QCOMPARE(out[i].Length, 10.0f); // section data left alone
        }
    }

    // Sections changed in a project that has an owner: every record keeps that owner (a
    // section inserted without one too), whatever the owner line holds.
    void normalizeSectionsKeepsTheProjectsOwner()
    {
        QVector<SectionRecord> recs{section(1, "COM", 0), section(2, "1", 1), section(1, "COM", 0),
                                    section(1, "REC", 0), section(2, "1", 0)};
        for (SectionRecord& r : recs)
            r.Client = QStringLiteral("Test engineer");
        // This record gets the owner from the rest of the project, not from the owner line in the
        // state.
        recs[1].Client.clear(); // inserted
        QVERIFY(WriteSectionFile(WorkFilePath(), recs));
        ProjectState st;
        st.ClientLine = QStringLiteral("Manager: Someone else");
        QVERIFY(NormalizeSections(st));
        QVector<SectionRecord> out;
        QVERIFY(ReadSectionFile(WorkFilePath(), out));
        for (const SectionRecord& r : out)
            QCOMPARE(r.Client.trimmed(), QStringLiteral("Test engineer"));
    }

    void normalizeSectionsReportsTwinOutOfRange()
    {
        // Liquid section 9 has no suction twin, because the suction line holds only sections 1 and
        // 2.
        QVector<SectionRecord> recs{section(1, "COM", 0), section(2, "1", 1), section(1, "COM", 0),
                                    section(1, "REC", 0), section(9, "1", 1)};
        QVERIFY(WriteSectionFile(WorkFilePath(), recs));
        ProjectState st;
        QString error;
        QVERIFY(!NormalizeSections(st, &error));
        // The error names the section number that has no twin.
        QVERIFY(error.contains(QStringLiteral("9")));
        QVector<SectionRecord> out;
        QVERIFY(ReadSectionFile(WorkFilePath(), out));
        // The file is still rewritten after the failure: record 5 is renumbered and its mark of 1
        // is cleared.
        QCOMPARE(out[4].AeroCooler, qint16(0)); // never taken from a record that is not its twin
        QCOMPARE(out[4].RecordNumber, qint16(5));
    }

    void clearProjectDataKeepsWorkFileOnRequest()
    {
        QVERIFY(WriteSectionFile(WorkFilePath(), {goldenSection(), goldenSection(), goldenSection()}));
        ProjectState st;
        st.SectionRec = goldenSection();
        st.RefrigerantName = QStringLiteral("R-404A");
        // With this status the work file, the refrigerant name and the refrigerant kind on
        // SectionRec survive the clear, but section data such as Length is zeroed.
        st.StatusCode = StatusKeepWorkFile;
        ClearProjectData(st);
        QVERIFY(QFile::exists(WorkFilePath()));
        QCOMPARE(st.RefrigerantName, QStringLiteral("R-404A"));
        QCOMPARE(st.SectionRec.RefKind.trimmed(), QStringLiteral("R-404A"));
        QCOMPARE(st.SectionRec.Length, 0.0f);
        QCOMPARE(st.SectionRec.ROtherEquim, qint16(111)); // riser counts kept

        // Status 0 is a full clear: the work file is deleted and the refrigerant name and kind are
        // emptied.
        st.StatusCode = 0;
        ClearProjectData(st);
        QVERIFY(!QFile::exists(WorkFilePath()));
        QVERIFY(st.RefrigerantName.isEmpty());
        QCOMPARE(st.SectionRec.RefKind.trimmed(), QString());
        QCOMPARE(st.SectionRec.TotalCapacity, 0.0f);
    }

    void confirmDiscardDataNoKeepsEverything()
    {
        QVERIFY(WriteSectionFile(WorkFilePath(), {goldenSection(), goldenSection(), goldenSection()}));
        RefusingMessages answers;
        MessageService* before = CurrentMessageService();
        SetMessageService(&answers);
        ProjectState st;
        // -1 marks data as present, which makes ConfirmDiscardData ask before discarding.
        st.DataPresent = -1;
        st.ProjectPath = QStringLiteral("/x/P.DVF");
        ConfirmDiscardData(st);
        // The previous service is restored before any comparison, so a failed check cannot leave
        // the refusing service in place for later tests.
        SetMessageService(before);
        QCOMPARE(answers.boxes, 1);
        // One question and four beeps. A No answer then sets StatusCode to -1 and leaves the data
        // flag, the path and the work file as they were.
        QCOMPARE(answers.beeps, 4);
        QCOMPARE(st.StatusCode, qint16(-1));
        QCOMPARE(st.DataPresent, qint16(-1));
        QCOMPARE(st.ProjectPath, QStringLiteral("/x/P.DVF"));
        QVERIFY(QFile::exists(WorkFilePath()));
    }

    void getProjectFolder()
    {
        ProjectState st;
        st.ProjectPath = st.ProjectPathCopy = QStringLiteral("/a/PRJ/PRJ.DVF");
        QString folder;
        // The folder is the path up to and including its last slash, and ProjectName is the file
        // name without its extension. ProjectPath itself is not changed.
        GetProjectFolder(st, folder);
        QCOMPARE(folder, QStringLiteral("/a/PRJ/"));
        QCOMPARE(st.ProjectPath, QStringLiteral("/a/PRJ/PRJ.DVF"));
        QCOMPARE(st.ProjectName, QStringLiteral("PRJ"));
    }

    void introCheckArrayFindsRefrigerantPosition()
    {
        writeRefrigerantTable(QStringLiteral("R0001.tbl"), QStringLiteral("R-12"));
        // The upper-case extension is listed as well, so the match on the table extension ignores
        // case.
        writeRefrigerantTable(QStringLiteral("R0002.TBL"), QStringLiteral("R-22"));
        QFile bad(appFile(QStringLiteral("R0003.tbl")));
        QVERIFY(bad.open(QIODevice::WriteOnly));
        // 100 bytes of filler do not form a table, so this file is skipped and takes no position.
        bad.write(QByteArray(100, 'x')); // no table: skipped
        bad.close();
        writeRefrigerantTable(QStringLiteral("R0004.tbl"), QStringLiteral("R-404A"));

        ProjectState st;
        st.RefrigerantName = QStringLiteral("R-404A");
        st.PipeFileNumber = 3;
        st.EvapTemperature = -10;
        st.TempDropUnit = 2;
        MakeIntroCheckArray(st);
        // Slot 1 is the refrigerant's 1-based position among readable tables. R-12 is 1, R-22 is 2
        // and, with R0003 skipped, R-404A from R0004 is 3.
        QCOMPARE(st.IntroCheckArray[1], 3.0f);
        QCOMPARE(st.IntroCheckArray[2], 3.0f);
        QCOMPARE(st.IntroCheckArray[3], -10.0f);
        // Slot 9 holds TempDropUnit (2), and slot 3 holds the evaporating temperature (-10).
        QCOMPARE(st.IntroCheckArray[9], 2.0f);
        QCOMPARE(st.FilePattern, QStringLiteral("*.TBL"));

        // A refrigerant no table holds any more has no position: a choice of the last
        // table must still count as a change.
        st.RefrigerantName = QStringLiteral("R-134a");
        MakeIntroCheckArray(st);
        // A refrigerant that no table holds gets position 0.
        QCOMPARE(st.IntroCheckArray[1], 0.0f);
    }

    // The state of a new, empty project: every field with a reset value gets it; paths,
    // the file pattern, the owner name, the record buffers, the sound, toolbar and print
    // path settings and the run-wide flags are left alone.
    void resetProjectGlobalsSetsTheResetColumn()
    {
        // Every field is first set to a value different from its reset value. Each comparison
        // below then proves that the reset either ran on that field or really left it alone.
        ProjectState st;
        // Fields the reset leaves alone.
        st.AppFolder = QStringLiteral("/app/");
        st.FilePattern = QStringLiteral("*.DVF");
        st.ProjectPath = QStringLiteral("/p/PLANT.DVF");
        st.ProjectPathCopy = QStringLiteral("/p/COPY.DVF");
        st.ProjectName = QStringLiteral("PLANT");
        st.ProjectFileName = QStringLiteral("PLANT.DVF");
        st.ProjectFolder = QStringLiteral("/p/");
        st.ProjectFileDate = QStringLiteral("5/3/2026");
        st.ProjectFileTime = QStringLiteral("7:08:09");
        // -1 is used throughout as the set value of a flag; these must still be -1 after the
        // reset.
        st.TitlePending = st.MenuShown = st.ReviveOldStudy = st.OpenedFromRecent = -1;
        st.ClientName = QStringLiteral("Γ. Παπαδόπουλος");
        st.IntroCheckArray.fill(4.5f);
        st.TubeAccepted = -1;
        st.PrintByProgram = st.PrintByExcel = st.SoundOn = st.ToolbarAtBottom = -1;
        st.FormLoading = st.PartialFromResults = -1;
        st.SectionRec = goldenSection();
        st.SectionRec2 = goldenSection();
        st.SectionRec3 = goldenSection();
        st.TubeRec.NomiDiameter = QStringLiteral("7/8");
        st.RefrigerantRec.RefKind = QStringLiteral("R-22");
        // Fields the reset puts back.
        st.ProjectTitle = QStringLiteral("Cold store");
        st.RefrigerantFile = QStringLiteral("R0001.tbl");
        st.RefrigerantFiles = QStringList{QStringLiteral("R0001.tbl"), QStringLiteral("R0002.tbl")};
        // An out-of-range value, so a reset to 0 cannot pass by chance.
        st.StatusCode = -1951;
        st.Answer = QStringLiteral("YES");
        st.DataPresent = st.DataModified = st.DataModifiedAtLoad = -1;
        st.ScratchText = QStringLiteral("scratch");
        st.FocusNameBox = st.FocusFileList = st.FocusFolderList = st.FocusDriveList = -1;
        st.ClientLine = QStringLiteral("Manager: A");
        st.SectionCount = st.SectionCount2 = 6;
        st.CurrentRecord = 9;
        st.CurrentLineKind = 3;
        st.EntryMode = st.InsertInProgress = -1;
        st.LastEditedField = 12;
        st.AutoCalc = -1;
        st.RefrigerantName = QStringLiteral("R-404A");
        st.RefrigerantIndex = 2;
        st.PipeSystemName = st.PipeTypeTitle = QStringLiteral("Copper");
        st.PipeFileNumber = 1;
        st.DesignCapacity = st.EvapTemperature = st.CondTemperature = st.DesignTempDrop = 7;
        st.DesignCapacityText = st.EvapTemperatureText = st.CondTemperatureText = QStringLiteral("7");
        st.CapacityUnit = st.EvapTempUnit = st.CondTempUnit = st.TempDropUnit = 2;
        st.PartialCapacity = st.PartialEvapTemp = st.PartialCondTemp = 3;
        st.TempUnitText = QStringLiteral("°C");
        st.CoolerCount = 3;
        st.TotalCoolerCapacity = 30;
        st.CoolersComplete = st.CoolersReviewNeeded = -1;
        st.CalcState = 10;
        // Sets the four result flags that are compared with zero at the end of the test.
        st.setResultsFlags(-1);
        st.RecalcNeeded = -1;
        st.NetworkWeight = st.NetworkSubCooling = st.NetworkPenalty = st.NetworkPresDrop = 5;
        st.DischargeRatio = 0.5f;
        // -2 rather than -1, so the check shows the reset writes 0 and not just a cleared flag.
        st.HammerMode = -2;
        st.PrintKind = 2;
        st.FormLeftPos = 100;

        // The reset runs once, and every check after this point compares its outcome.
        ResetProjectGlobals(st);

        QCOMPARE(st.AppFolder, QStringLiteral("/app/"));
        QCOMPARE(st.FilePattern, QStringLiteral("*.DVF"));
        QCOMPARE(st.ProjectPath, QStringLiteral("/p/PLANT.DVF"));
        QCOMPARE(st.ProjectPathCopy, QStringLiteral("/p/COPY.DVF"));
        QCOMPARE(st.ProjectName, QStringLiteral("PLANT"));
        QCOMPARE(st.ProjectFileName, QStringLiteral("PLANT.DVF"));
        QCOMPARE(st.ProjectFolder, QStringLiteral("/p/"));
        QCOMPARE(st.ProjectFileDate + st.ProjectFileTime, QStringLiteral("5/3/20267:08:09"));
        // The eleven fields the reset leaves alone must all still hold -1.
        QCOMPARE(QList<int>({st.TitlePending, st.MenuShown, st.ReviveOldStudy, st.OpenedFromRecent, st.TubeAccepted,
                             st.PrintByProgram, st.PrintByExcel, st.SoundOn, st.ToolbarAtBottom, st.FormLoading,
                             st.PartialFromResults}),
                 QList<int>(11, -1));
        QCOMPARE(st.ClientName, QStringLiteral("Γ. Παπαδόπουλος"));
        QCOMPARE(st.IntroCheckArray[1], 4.5f);
        QCOMPARE(st.IntroCheckArray[9], 4.5f);
        // The three record buffers must come back byte for byte as they were set.
        QCOMPARE(st.SectionRec.toBytes(), goldenSection().toBytes());
        QCOMPARE(st.SectionRec2.toBytes(), goldenSection().toBytes());
        QCOMPARE(st.SectionRec3.toBytes(), goldenSection().toBytes());
        QCOMPARE(st.TubeRec.NomiDiameter, QStringLiteral("7/8"));
        QCOMPARE(st.RefrigerantRec.RefKind, QStringLiteral("R-22"));

        QVERIFY(st.ProjectTitle.isEmpty());
        QVERIFY(st.RefrigerantFile.isEmpty());
        // The reset list holds one empty name, not zero names.
        QCOMPARE(st.RefrigerantFiles, QStringList{QString()}); // one empty element
        QVERIFY(st.Answer.isEmpty());
        QVERIFY(st.ScratchText.isEmpty());
        // The owner line is the installation's, not the project's.
        QCOMPARE(st.ClientLine, OwnerLineSetting().leftJustified(50, QLatin1Char(' ')));
        QVERIFY(st.RefrigerantName.isEmpty());
        QVERIFY(st.PipeSystemName.isEmpty());
        QVERIFY(st.PipeTypeTitle.isEmpty());
        QVERIFY(st.DesignCapacityText.isEmpty());
        QVERIFY(st.EvapTemperatureText.isEmpty());
        QVERIFY(st.CondTemperatureText.isEmpty());
        QVERIFY(st.TempUnitText.isEmpty());
        const QList<int> zeroInts{st.StatusCode, st.DataPresent, st.DataModified, st.DataModifiedAtLoad,
                                  st.FocusNameBox, st.FocusFileList, st.FocusFolderList, st.FocusDriveList,
                                  st.SectionCount, st.SectionCount2, st.CurrentRecord, st.CurrentLineKind,
                                  st.EntryMode, st.InsertInProgress, st.LastEditedField, st.AutoCalc,
                                  st.RefrigerantIndex, st.PipeFileNumber, st.CapacityUnit, st.EvapTempUnit,
                                  st.CondTempUnit, st.TempDropUnit, st.CoolerCount, st.CoolersComplete,
                                  st.CoolersReviewNeeded, st.CalcState, st.ResultsFlags[0], st.ResultsFlags[1],
                                  st.ResultsFlags[2], st.ResultsFlags[3], st.RecalcNeeded,
                                  st.HammerMode,
                                  st.PrintKind, st.FormLeftPos};
        // Every listed integer, including the negative status and mode values, must come back as
        // 0.
        QCOMPARE(zeroInts, QList<int>(zeroInts.size(), 0));
        const QList<float> zeroSingles{st.DesignCapacity, st.EvapTemperature, st.CondTemperature,
                                       st.DesignTempDrop, st.PartialCapacity, st.PartialEvapTemp,
                                       st.PartialCondTemp, st.TotalCoolerCapacity, st.NetworkWeight,
                                       st.NetworkSubCooling, st.NetworkPenalty, st.NetworkPresDrop,
                                       st.DischargeRatio};
        QCOMPARE(zeroSingles, QList<float>(zeroSingles.size(), 0.0f));
    }

    // The list of refrigerant tables holds exactly the tables of the program folder: a
    // table that is gone leaves no name behind to be counted again.
    void refrigerantListFollowsTheFolder()
    {
        writeRefrigerantTable(QStringLiteral("R0001.tbl"), QStringLiteral("R-12"));
        writeRefrigerantTable(QStringLiteral("R0002.tbl"), QStringLiteral("R-22"));
        writeRefrigerantTable(QStringLiteral("R0003.tbl"), QStringLiteral("R-404A"));
        ProjectState st;
        st.RefrigerantName = QStringLiteral("R-404A");
        // Three readable tables, and R-404A is the third, so its position is 3.
        MakeIntroCheckArray(st);
        QCOMPARE(st.RefrigerantFiles.size(), 3);
        QCOMPARE(st.IntroCheckArray[1], 3.0f);

        QVERIFY(QFile::remove(appFile(QStringLiteral("R0002.tbl"))));
        MakeIntroCheckArray(st);
        QCOMPARE(st.RefrigerantFiles, (QStringList{QStringLiteral("R0001.tbl"), QStringLiteral("R0003.tbl")}));
        // After R0002 is deleted the list is rebuilt from the folder, so R-404A moves from
        // position 3 to position 2.
        QCOMPARE(st.IntroCheckArray[1], 2.0f);

        // No table at all: the list stays as it was.
        QVERIFY(QFile::remove(appFile(QStringLiteral("R0001.tbl"))));
        QVERIFY(QFile::remove(appFile(QStringLiteral("R0003.tbl"))));
        // When the folder holds no table at all, the previous two-name list is kept instead of
        // emptied.
        ListTblFiles(st);
        QCOMPARE(st.RefrigerantFiles.size(), 2);
    }

    // Records written to a file read back field for field.
    void tableFilesRoundTrip()
    {
        // Both tube rows start from the fixture. The second is changed so the round trip is
        // checked on values that differ from the golden ones.
        QVector<TubeRecord> tubes(2, TubeRecord::fromBytes(fixture("golden_tube.bin").constData()));
        tubes[1].RecordNumber = 10;
        tubes[1].NomiDiameter = QStringLiteral("1 5/8");
        tubes[1].Indiameter = 38.227f;
        QVERIFY(WriteTubeTable(appFile(QStringLiteral("0001.rpt")), tubes));
        QVector<TubeRecord> tubesBack;
        QVERIFY(ReadTubeTable(appFile(QStringLiteral("0001.rpt")), tubesBack));
        QCOMPARE(tubesBack.size(), 2);
        QCOMPARE(tubesBack[1].toBytes(), tubes[1].toBytes());
        QCOMPARE(tubesBack[1].NomiDiameter.trimmed(), QStringLiteral("1 5/8"));
        QCOMPARE(tubesBack[1].Indiameter, 38.227f);

        QVector<RefrigerantRecord> rows(3, RefrigerantRecord::fromBytes(fixture("golden_refrigerant.bin").constData()));
        for (int i = 0; i < 3; ++i) {
            rows[i].RecordID = qint16(i + 1);
            // Saturation temperatures -40, -39 and -38, so the last row reads back as -38.
            rows[i].SatTemp = qint16(-40 + i);
            rows[i].AbsPres = 51.2f + float(i);
        }
        QVERIFY(WriteRefrigerantTable(appFile(QStringLiteral("R0001.tbl")), rows));
        QVector<RefrigerantRecord> rowsBack;
        QVERIFY(ReadRefrigerantTable(appFile(QStringLiteral("R0001.tbl")), rowsBack));
        QCOMPARE(rowsBack.size(), 3);
        for (int i = 0; i < 3; ++i)
            QCOMPARE(rowsBack[i].toBytes(), rows[i].toBytes());
        QCOMPARE(rowsBack[2].SatTemp, qint16(-38));

        const QVector<SectionRecord> sections{goldenSection(), SectionRecord::blank()};
        QVERIFY(WriteSectionFile(WorkFilePath(), sections));
        QVector<SectionRecord> sectionsBack;
        QVERIFY(ReadSectionFile(WorkFilePath(), sectionsBack));
        QCOMPARE(sectionsBack.size(), 2);
        // The first record written to the work file must still match the golden bytes exactly.
        QCOMPARE(sectionsBack[0].toBytes(), fixture("golden_section.bin"));
        SectionRecord changed = goldenSection();
        changed.Velocity = 9.5f;
        // Overwrites record 2 (1-based) in place. The count stays at 2 and the new Velocity reads
        // back.
        QVERIFY(WriteSectionRecord(WorkFilePath(), 2, changed));
        SectionRecord one;
        QVERIFY(ReadSectionRecord(WorkFilePath(), 2, one));
        QCOMPARE(one.Velocity, 9.5f);
        QCOMPARE(SectionRecordCount(WorkFilePath()), 2);

        // A refrigerant table of the wrong length is refused, the caller's rows kept.
        QFile f(appFile(QStringLiteral("R0001.tbl")));
        QVERIFY(f.open(QIODevice::Append));
        // One extra byte makes the table length wrong.
        f.write("x");
        f.close();
        QString error;
        QVERIFY(!ReadRefrigerantTable(appFile(QStringLiteral("R0001.tbl")), rowsBack, &error));
        // The refused read leaves the three rows from the earlier read in place.
        QCOMPARE(rowsBack.size(), 3);
        QVERIFY(error.contains(QStringLiteral("R0001.tbl")));
    }

    void reviveStudy()
    {
        TubeRecord tube;
        tube.PipeType = QStringLiteral("Copper tubes");
        // Tube table 1 matches PipeFileNo 1 of the golden record, so its PipeType becomes the
        // project's pipe type title.
        QVERIFY(WriteTubeTable(appFile(QStringLiteral("0001.rpt")), {tube}));

        SectionRecord a = goldenSection();
        a.LineName = QStringLiteral("SUCTION");
        a.AeroCooler = 1;
        SectionRecord d = goldenSection();
        d.LineName = QStringLiteral("DISCHARGE");
        d.AeroCooler = 0;
        SectionRecord l = goldenSection();
        l.LineName = QStringLiteral("LIQUID");
        QVERIFY(WriteSectionFile(WorkFilePath(), {a, d, l}));
        // Writing the file again without this stamp is how the later cases show which edits keep
        // results and which drop them.
        QVERIFY(StampCalculatedWorkFile()); // as a calculation leaves it

        ProjectState st;
        ReviveOutcome out = ReviveStudy(st);
        QVERIFY(out.ok);
        QVERIFY(out.hasResults);
        QCOMPARE(st.CalcState, qint16(CalcDone));
        // Only the suction air cooler is counted. The liquid record, whose golden AeroCooler is
        // also 1, adds nothing.
        QCOMPARE(st.CoolerCount, qint16(1));
        // The network weight is the sum of KryonWeight over all three records, 3 * 456.5 = 1369.5.
        QCOMPARE(st.NetworkWeight, 3 * 456.5f);
        QCOMPARE(st.NetworkSubCooling, 4.25f);
        QCOMPARE(st.RefrigerantName, QStringLiteral("R-404A"));
        QCOMPARE(st.PipeTypeTitle, QStringLiteral("Copper tubes"));
        QCOMPARE(st.SectionCount, qint16(1));
        QCOMPARE(st.DataPresent, qint16(-1));

        // A new title keeps the results; a length changed after the calculation drops them,
        // from the state and from the work file.
        SectionRecord retitled = a;
        retitled.Thema = QStringLiteral("Another title");
        // Rewritten without a new stamp, and the results still count because only the title
        // changed.
        QVERIFY(WriteSectionFile(WorkFilePath(), {retitled, d, l}));
        ProjectState titled;
        QVERIFY(ReviveStudy(titled).hasResults);
        SectionRecord longer = a;
        longer.Length += 1;
        QVERIFY(WriteSectionFile(WorkFilePath(), {longer, d, l}));
        ProjectState changed;
        out = ReviveStudy(changed);
        QVERIFY(out.ok);
        QVERIFY(!out.hasResults);
        QCOMPARE(changed.CalcState, qint16(CalcNeeded));
        QCOMPARE(changed.NetworkWeight, 0.0f);
        QVector<SectionRecord> back;
        QVERIFY(ReadSectionFile(WorkFilePath(), back));
        for (const SectionRecord& r : back)
            QVERIFY(!r.hasResult());

        // A blank nominal diameter on the liquid record is enough to leave the study needing a
        // calculation.
        l.NomiDiameter = QString(12, QLatin1Char(' '));
        QVERIFY(WriteSectionFile(WorkFilePath(), {a, d, l}));
        ProjectState st2;
        out = ReviveStudy(st2);
        QVERIFY(!out.hasResults);
        QCOMPARE(st2.CalcState, qint16(CalcNeeded));
        // The revive leaves StatusCode at 0 even though the results are gone.
        QCOMPARE(st2.StatusCode, qint16(0)); // only a calculation tells of a tube system too small

        // A damaged work file is reported, not read.
        QFile f(WorkFilePath());
        QVERIFY(f.open(QIODevice::WriteOnly));
        // 100 bytes is not a whole number of section records.
        f.write(QByteArray(100, 'x'));
        f.close();
        ProjectState st3;
        out = ReviveStudy(st3);
        QVERIFY(!out.ok);
        QVERIFY(!out.error.isEmpty());
        // The data flag stays at 0, so nothing from the damaged file counts as loaded.
        QCOMPARE(st3.DataPresent, qint16(0));
    }
};

// Runs the tests without a GUI. The .moc include that follows is needed because the Q_OBJECT class
// is declared in this source file.
QTEST_GUILESS_MAIN(TestRecords)
#include "test_records.moc"
