/*
 * Makes the documents that tests open, and watches the processes that tests start. PDFs are either
 * painted through Qt or put together from raw objects by pdfOfObjects, where the numbers written
 * inside the bodies must match each object's place in the list. ZIP files come from libzip, except
 * one packed by hand so that a small file declares a huge member. The functions that write to a
 * path use fatal test assertions, which return only from the function they stand in: a caller
 * carries on after a failure unless it checks for one. Processes are read from /proc.
 */
#include "Support/Documents/DocumentFixtures.h"

#include <QDir>
#include <QFile>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <gtest/gtest.h>
#include <zip.h>
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <thread>
#include <vector>

namespace DocumentFixtures {

const char* const kPdfPageTexts[3] = {"Brief for the spring shoot", "Call sheet day two", "Kit list and crew"};

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    ASSERT_EQ(file.write(bytes), bytes.size());
}

void writeThreePagePdf(const QString& path) {
    QPdfWriter writer(path);
    // At 72 dots an inch one painter unit is one point, so each text starts 60 points from the
    // left with its baseline 80 points down.
    writer.setResolution(72);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter painter(&writer);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSize(14);
    painter.setFont(font);
    painter.drawText(QPointF(60, 80), QString::fromLatin1(kPdfPageTexts[0]));
    // Size and orientation take effect on the next page, so both are set before newPage(). The
    // pages come out as A4 portrait, A5 landscape and Letter portrait.
    writer.setPageSize(QPageSize(QPageSize::A5));
    writer.setPageOrientation(QPageLayout::Landscape);
    writer.newPage();
    painter.drawText(QPointF(60, 80), QString::fromLatin1(kPdfPageTexts[1]));
    writer.setPageOrientation(QPageLayout::Portrait);
    writer.setPageSize(QPageSize(QPageSize::Letter));
    writer.newPage();
    painter.drawText(QPointF(60, 80), QString::fromLatin1(kPdfPageTexts[2]));
    painter.end();
}

namespace {

// A PDF from its objects' bodies (object i + 1 is objects[i]), with its cross-reference table.
QByteArray pdfOfObjects(const std::vector<QByteArray>& objects) {
    QByteArray pdf = "%PDF-1.4\n";
    std::vector<qsizetype> offsets;
    for (std::size_t i = 0; i < objects.size(); ++i) {
        // The table needs each object's byte position, taken just before it is appended. The
        // header is 9 bytes long, so object 1 gets the entry 0000000009.
        offsets.push_back(pdf.size());
        pdf += QByteArray::number(qulonglong(i + 1)) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const qsizetype xref = pdf.size();
    // The count is one more than the objects, for the free entry of object 0. Each entry must be
    // exactly 20 bytes, hence the padding to ten digits and the space before the line break.
    pdf += "xref\n0 " + QByteArray::number(qulonglong(objects.size() + 1)) + "\n0000000000 65535 f \n";
    for (const qsizetype offset : offsets) pdf += QByteArray::number(qlonglong(offset)).rightJustified(10, '0') + " 00000 n \n";
    // The root is fixed as object 1, so callers must put the catalog first in the list.
    pdf += "trailer\n<< /Size " + QByteArray::number(qulonglong(objects.size() + 1)) + " /Root 1 0 R >>\nstartxref\n"
           + QByteArray::number(qlonglong(xref)) + "\n%%EOF\n";
    return pdf;
}

QByteArray streamObject(const QByteArray& content) {
    // The length covers the content alone, not the line break before endstream.
    return "<< /Length " + QByteArray::number(content.size()) + " >>\nstream\n" + content + "\nendstream";
}

}  // namespace

// The objects are numbered 1 to 7 in list order, so moving one means changing the references to
// it. Measured from the top of the page, the first link covers 20 to 50 and the second 100 to 120.
QByteArray pdfWithTwoLinks() {
    // Link rectangles are in PDF space, from the bottom left: the page is 400 high.
    return pdfOfObjects({
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 400] /Contents 4 0 R /Resources << /Font << /F1 7 0 R >> >> "
        "/Annots [5 0 R 6 0 R] >>",
        streamObject("BT /F1 12 Tf 10 300 Td (Links) Tj ET"),
        "<< /Type /Annot /Subtype /Link /Rect [10 350 110 380] /Border [0 0 0] "
        "/A << /S /URI /URI (https://example.com/brief) >> >>",
        "<< /Type /Annot /Subtype /Link /Rect [10 280 90 300] /Border [0 0 0] "
        "/A << /S /URI /URI (mailto:client@example.com) >> >>",
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
    });
}

QByteArray pdfOfPages(int pages) {
    std::vector<QByteArray> objects{"<< /Type /Catalog /Pages 2 0 R >>", {}, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"};
    QByteArray kids;
    for (int i = 0; i < pages; ++i) {
        // Page i is object 4 + 2i and its content the one after: two pages give the kids 4 and 6,
        // with contents 5 and 7.
        const int page = int(objects.size()) + 1;
        kids += QByteArray::number(page) + " 0 R ";
        objects.push_back("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Contents " + QByteArray::number(page + 1)
                          + " 0 R /Resources << /Font << /F1 3 0 R >> >> >>");
        objects.push_back(streamObject("BT /F1 24 Tf 72 700 Td (Page " + QByteArray::number(i + 1)
                                       + ") Tj ET 0.2 0.4 0.8 rg 72 100 451 500 re f"));
    }
    // Object 2 was left empty to keep its number, and is filled in now that the kids are known.
    objects[1] = "<< /Type /Pages /Kids [" + kids + "] /Count " + QByteArray::number(pages) + " >>";
    return pdfOfObjects(objects);
}

QByteArray pdfOfRepeatedLink(int pages, int times, int addressLength) {
    // The fixed start of the address is 20 characters long, so a smaller `addressLength` still
    // gives 20.
    const QByteArray address = "https://example.com/" + QByteArray(std::max(0, addressLength - 20), 'a');
    std::vector<QByteArray> objects{"<< /Type /Catalog /Pages 2 0 R >>", {},
                                    "<< /Type /Annot /Subtype /Link /Rect [10 10 100 100] /Border [0 0 0] /A << /S /URI /URI ("
                                        + address + ") >> >>"};
    QByteArray annots;
    // Every page lists the same annotation object `times` times, so the address is stored once: 10
    // pages of 100 links with a 2,000 character address stand for 2,000,000 characters.
    for (int i = 0; i < times; ++i) annots += "3 0 R ";
    QByteArray kids;
    for (int i = 0; i < pages; ++i) {
        kids += QByteArray::number(int(objects.size()) + 1) + " 0 R ";
        objects.push_back("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 400] /Annots [" + annots + "] >>");
    }
    objects[1] = "<< /Type /Pages /Kids [" + kids + "] /Count " + QByteArray::number(pages) + " >>";
    return pdfOfObjects(objects);
}

void writeZip(const QString& path, const char* member, const QByteArray& bytes) { writeZip(path, {{member, bytes}}); }

void writeZip(const QString& path, const std::vector<std::pair<QByteArray, QByteArray>>& members) {
    int error = 0;
    zip_t* z = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_NE(z, nullptr);
    for (const auto& [name, bytes] : members) {
        // The final 0 leaves the buffer with the caller, and libzip reads it only in zip_close, so
        // `members` must stay unchanged until then.
        zip_source_t* source = zip_source_buffer(z, bytes.constData(), zip_uint64_t(bytes.size()), 0);
        ASSERT_NE(source, nullptr);
        ASSERT_GE(zip_file_add(z, name.constData(), source, ZIP_FL_ENC_UTF_8), 0);
    }
    // The archive is written here, so a failure to write shows up here and not when members are
    // added.
    ASSERT_EQ(zip_close(z), 0);
}

namespace {

// Lowest byte first, as ZIP wants its numbers: 0x04034b50 goes out as 50 4b 03 04.
void put16(QByteArray& out, quint32 v) {
    out += char(v & 0xff);
    out += char((v >> 8) & 0xff);
}
void put32(QByteArray& out, quint32 v) {
    put16(out, v & 0xffff);
    put16(out, v >> 16);
}
void put64(QByteArray& out, quint64 v) {
    put32(out, quint32(v & 0xffffffffu));
    put32(out, quint32(v >> 32));
}

}  // namespace

void writeInflatingDocx(const QString& path) {
    // One mebibyte of zeros deflated with a full flush (so later copies need
    // nothing before them), 10,240 times over, then the last block.
    z_stream s{};
    // Negative window bits give raw deflate data without the zlib header, the form a ZIP member
    // holds.
    ASSERT_EQ(deflateInit2(&s, 9, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY), Z_OK);
    QByteArray zeros(1 << 20, '\0');
    QByteArray chunk(1 << 16, '\0');
    s.next_in = reinterpret_cast<Bytef*>(zeros.data());
    s.avail_in = uInt(zeros.size());
    s.next_out = reinterpret_cast<Bytef*>(chunk.data());
    s.avail_out = uInt(chunk.size());
    ASSERT_EQ(deflate(&s, Z_FULL_FLUSH), Z_OK);
    ASSERT_EQ(s.avail_in, 0u);
    chunk.truncate(chunk.size() - qsizetype(s.avail_out));
    QByteArray end(64, '\0');
    s.next_out = reinterpret_cast<Bytef*>(end.data());
    s.avail_out = uInt(end.size());
    // No input is left, so this yields only the closing block that ends the repeated stream.
    ASSERT_EQ(deflate(&s, Z_FINISH), Z_STREAM_END);
    end.truncate(end.size() - qsizetype(s.avail_out));
    deflateEnd(&s);
    constexpr int kCopies = 10240;
    const QByteArray data = chunk.repeated(kCopies) + end;
    // 10,240 mebibytes are 10 GiB, too much for a 32-bit size field, so the sizes go into Zip64
    // fields.
    const quint64 inflated = quint64(kCopies) << 20;
    const QByteArray name = "word/document.xml";

    QByteArray zip;
    put32(zip, 0x04034b50);
    put16(zip, 45);
    put16(zip, 0);
    put16(zip, 8);
    put16(zip, 0);
    put16(zip, 0x21);
    put32(zip, 0);
    // All ones in both sizes send the reader to the extra field. That takes 20 bytes: 2 for its
    // id, 2 for its length and 16 for the two sizes, the inflated one first.
    put32(zip, 0xffffffffu);
    put32(zip, 0xffffffffu);
    put16(zip, quint32(name.size()));
    put16(zip, 20);
    zip += name;
    put16(zip, 1);
    put16(zip, 16);
    put64(zip, inflated);
    put64(zip, quint64(data.size()));
    zip += data;
    // A chunk is at most 64 KiB, so the data stays near 640 MiB at most and this offset fits the
    // 32 bits it gets in the end record.
    const qsizetype central = zip.size();
    put32(zip, 0x02014b50);
    put16(zip, 45);
    put16(zip, 45);
    put16(zip, 0);
    put16(zip, 8);
    put16(zip, 0);
    put16(zip, 0x21);
    put32(zip, 0);
    put32(zip, 0xffffffffu);
    put32(zip, 0xffffffffu);
    put16(zip, quint32(name.size()));
    put16(zip, 20);
    put16(zip, 0);
    put16(zip, 0);
    put16(zip, 0);
    put32(zip, 0);
    // The member's local header starts at byte 0 of the file.
    put32(zip, 0);
    zip += name;
    put16(zip, 1);
    put16(zip, 16);
    put64(zip, inflated);
    put64(zip, quint64(data.size()));
    const qsizetype centralSize = zip.size() - central;
    put32(zip, 0x06054b50);
    put16(zip, 0);
    put16(zip, 0);
    put16(zip, 1);
    put16(zip, 1);
    put32(zip, quint32(centralSize));
    put32(zip, quint32(central));
    put16(zip, 0);
    writeFile(path, zip);
}

namespace {

// Whether the process is gone: no such process, or one that has ended and waits to be reaped.
bool processGone(pid_t pid) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly)) return true;
    const QByteArray line = stat.readAll();
    // The program's name stands in brackets and may itself hold brackets or spaces, so the last
    // one is sought: in "42 (a) b) Z 1" the state is the Z.
    const qsizetype name = line.lastIndexOf(')');
    return name < 0 || line.mid(name + 2, 1) == "Z";
}

}  // namespace

std::vector<pid_t> processesRunning(const QString& program) {
    std::vector<pid_t> found;
    const QByteArray name = QFile::encodeName(program);
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool number = false;
        const pid_t pid = pid_t(entry.toLongLong(&number));
        if (!number || processGone(pid)) continue;
        QFile cmdline(QStringLiteral("/proc/%1/cmdline").arg(entry));
        // Arguments are separated by zero bytes, and any whole argument equal to the path counts,
        // so a program started through another one is found too.
        if (cmdline.open(QIODevice::ReadOnly) && cmdline.readAll().split('\0').contains(name)) found.push_back(pid);
    }
    return found;
}

bool endsSoon(pid_t pid) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!processGone(pid) && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const bool gone = processGone(pid);
    // A process that outlasts the 20 seconds is killed so it does not linger, yet the answer stays
    // false.
    if (!gone) ::kill(pid, SIGKILL);
    return gone;
}

}  // namespace DocumentFixtures
