// duvalon_manualpdf MANUAL.md OUT.pdf
// Typesets the user's manual (Markdown) into a PDF of A4 pages with page numbers. The PDF
// is written through a temporary file: an old manual stays whole when anything fails.

#include <QFile>
#include <QFont>
#include <QGuiApplication>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTextDocument>
#include <QTextStream>

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    QTextStream err(stderr);
    const QStringList args = app.arguments();
    if (args.size() != 3) {
        err << "usage: duvalon_manualpdf MANUAL.md OUT.pdf\n";
        return 2;
    }
    QFile in(args[1]);
    if (!in.open(QIODevice::ReadOnly)) {
        err << "duvalon_manualpdf: " << args[1] << ": " << in.errorString() << "\n";
        return 1;
    }
    const QString markdown = QString::fromUtf8(in.readAll());
    if (markdown.trimmed().isEmpty()) {
        err << "duvalon_manualpdf: " << args[1] << " is empty\n";
        return 1;
    }

    QSaveFile out(args[2]);
    if (!out.open(QIODevice::WriteOnly)) {
        err << "duvalon_manualpdf: " << args[2] << ": " << out.errorString() << "\n";
        return 1;
    }
    {
        QPdfWriter pdf(&out);
        pdf.setTitle(QStringLiteral("Duvalon Professional - User's Manual"));
        pdf.setCreator(QStringLiteral("Duvalon"));
        pdf.setResolution(300);
        pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                      QMarginsF(18, 16, 18, 16), QPageLayout::Millimeter));

        QTextDocument doc;
        QFont font(QStringLiteral("Liberation Sans"));
        font.setPointSizeF(10);
        doc.setDefaultFont(font);
        doc.setDefaultStyleSheet(QStringLiteral("table { border-collapse: collapse; } th, td { padding: 2px; }"));
        doc.setMarkdown(markdown);
        // Printing without a page size of its own lays the text out on the writer's pages
        // and numbers them.
        doc.print(&pdf);
    }
    if (!out.commit()) {
        err << "duvalon_manualpdf: " << args[2] << ": " << out.errorString() << "\n";
        return 1;
    }
    return 0;
}
