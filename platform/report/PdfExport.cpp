/*
 * Builds a PDF completely in memory and writes it to disk only when it is finished. exportPages
 * checks the settings, lets renderPdf draw the pages, passes the bytes through withDocumentInfo
 * for the author and subject, and stores the result with QSaveFile. Failures are raised as
 * Exception, and those before the commit leave an existing target as it was.
 */
#include "PdfExport.h"

#include "PagePainter.h"
#include "ReportPrinter.h"
#include "platform/rtl/Exceptions.h"

#include <QApplication>
#include <QBuffer>
#include <QPainter>
#include <QPdfWriter>
#include <QProgressDialog>
#include <QSaveFile>

#include <memory>

namespace {

// Text as a PDF hex string in UTF-16BE with its byte-order mark.
QByteArray pdfText(const QString &text)
{
    // The letter A becomes <FEFF0041>. Hex digits need no escaping, unlike parentheses and
    // backslashes in a literal PDF string. Characters beyond 16 bits pass through as their two
    // surrogates, which is what UTF-16 expects.
    QByteArray bytes("\xFE\xFF", 2);
    for (const QChar c : text) {
        bytes.append(char(c.unicode() >> 8));
        bytes.append(char(c.unicode() & 0xFF));
    }
    return '<' + bytes.toHex().toUpper() + '>';
}

std::unique_ptr<QProgressDialog> progressWindow(int total)
{
    // Widgets need a QApplication; in a program without one the export runs with no window, and
    // the caller has to accept nullptr.
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        return nullptr;
    // The null button text leaves out the Cancel button, as the export loop has no way to stop
    // early.
    auto window = std::make_unique<QProgressDialog>(QObject::tr("Writing PDF..."), QString(), 0, total);
    window->setMinimumDuration(0);
    window->setWindowModality(Qt::ApplicationModal);
    return window;
}

QByteArray renderPdf(const ReportPages &pages, const PdfExport &settings)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setPdfVersion(QPagedPaintDevice::PdfVersion_1_4);
    writer.setResolution(1200);
    writer.setTitle(settings.title);
    writer.setCreator(settings.creator);
    // The sheet layout applies to the page about to start, so it is set before begin() for the
    // first page and before newPage() for later ones. begin() already opens page one, which is why
    // the loop skips newPage() there.
    setSheetLayout(writer, pages.first());
    QPainter painter;
    if (!painter.begin(&writer))
        throw Exception(QStringLiteral("The PDF writer could not start"));
    const std::unique_ptr<QProgressDialog> progress = settings.showProgress ? progressWindow(pages.size()) : nullptr;
    for (int i = 0; i < pages.size(); ++i) {
        if (i > 0) {
            setSheetLayout(writer, pages[i]);
            writer.newPage();
        }
        // beginPage multiplies the current scale; without save and restore the second page would
        // be drawn 12.5 times too large.
        painter.save();
        PagePainter::beginPage(painter);
        PagePainter::paintPage(painter, pages[i]);
        painter.restore();
        if (progress)
            progress->setValue(i + 1);
        if (settings.onProgress)
            settings.onProgress(i + 1, int(pages.size()));
    }
    // end() makes the writer complete the file, including the cross-reference table, so the buffer
    // may be read only afterwards.
    painter.end();
    return buffer.data();
}

// Puts Author and Subject into a finished PDF's document information (Qt's PDF writer sets only
// the title and creator) and moves the cross-reference offsets after them.
QByteArray withDocumentInfo(const QByteArray &pdf, const QString &author, const QString &subject)
{
    QByteArray entries;
    if (!author.isEmpty())
        entries += "/Author " + pdfText(author) + '\n';
    if (!subject.isEmpty())
        entries += "/Subject " + pdfText(subject) + '\n';
    if (entries.isEmpty())
        return pdf;
    const QByteArray infoStart("1 0 obj\n<<\n");
    const qsizetype info = pdf.indexOf(infoStart);
    const qsizetype xref = pdf.lastIndexOf("\nxref\n");
    const qsizetype startXref = pdf.lastIndexOf("\nstartxref\n");
    // The byte edits below rely on this layout, so anything else is refused rather than patched at
    // a wrong place.
    if (info < 0 || xref < 0 || startXref < xref)
        throw Exception(QStringLiteral("The PDF writer produced a file of an unexpected structure"));
    const qsizetype insertAt = info + infoStart.size();
    const qsizetype delta = entries.size();
    QByteArray out = pdf.left(insertAt) + entries + pdf.mid(insertAt);

    // Entries are 20 bytes: 10-digit offset, blank, 5-digit generation, blank, n or f, blank, LF.
    qsizetype line = out.indexOf('\n', xref + delta + 6) + 1; // after "0 <count>"
    const qsizetype tableEnd = out.indexOf("trailer", line);
    for (; line + 20 <= tableEnd; line += 20) {
        // Column 17 follows the offset, a blank, the generation and another blank (10 + 1 + 5 +
        // 1). Free entries, marked f, hold no byte offset and stay unchanged.
        if (out.at(line + 17) != 'n')
            continue;
        const qint64 offset = out.mid(line, 10).toLongLong();
        // With 30 bytes inserted at 25, offset 0000000500 becomes 0000000530, while an object
        // starting before 25 keeps its offset. Padding to ten digits keeps the entry at 20 bytes.
        if (offset >= insertAt)
            out.replace(line, 10, QByteArray::number(offset + delta).rightJustified(10, '0'));
    }
    // 11 is the length of the "\nstartxref\n" marker, so this is where the table's own offset
    // begins. The table lies after the insertion and moves by the full delta.
    const qsizetype numberAt = startXref + delta + 11;
    const qsizetype numberEnd = out.indexOf('\n', numberAt);
    const qint64 oldStart = out.mid(numberAt, numberEnd - numberAt).trimmed().toLongLong();
    out.replace(numberAt, numberEnd - numberAt, QByteArray::number(oldStart + delta));
    return out;
}

} // namespace

void PdfExport::exportPages(const ReportPages &pages)
{
    if (fileName.isEmpty())
        throw Exception(QStringLiteral("No file name was given for the PDF export"));
    // renderPdf takes its first sheet layout from pages.first(), so an empty list must not get
    // that far.
    if (pages.isEmpty())
        throw Exception(QStringLiteral("There are no prepared pages to write to \"%1\"").arg(fileName));
    const QByteArray pdf = withDocumentInfo(renderPdf(pages, *this), author, subject);
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        throw Exception(QStringLiteral("Cannot create the file \"%1\": %2").arg(fileName, file.errorString()));
    // Leaving without a successful commit() makes QSaveFile drop its temporary file.
    if (file.write(pdf) != pdf.size() || !file.commit())
        throw Exception(QStringLiteral("Cannot write the file \"%1\": %2").arg(fileName, file.errorString()));
}

