#pragma once
#include <QByteArray>
#include <QString>

#include <sys/types.h>
#include <utility>
#include <vector>

// Documents the document reader's tests make: each written to `path`.
namespace DocumentFixtures {

// Three pages written by QPdfWriter (A4, A5 landscape, Letter), each with one line of text.
void writeThreePagePdf(const QString& path);
// The texts and sizes in points of those pages.
extern const char* const kPdfPageTexts[3];
// A one-page PDF written byte by byte, 300 × 400 points, with an http link at
// (10, 20, 100 × 30) from the top left and a mailto link at (10, 100, 80 × 20).
QByteArray pdfWithTwoLinks();
// A PDF of `pages` pages, each with its number as text, written byte by byte.
QByteArray pdfOfPages(int pages);
// A PDF of `pages` pages whose links are one link `times` over, its address
// `addressLength` characters long: a few kilobytes that name megabytes of links.
QByteArray pdfOfRepeatedLink(int pages, int times, int addressLength);
// A zip holding one member.
void writeZip(const QString& path, const char* member, const QByteArray& bytes);
// A zip holding the members in order, each its name and its bytes.
void writeZip(const QString& path, const std::vector<std::pair<QByteArray, QByteArray>>& members);
// A docx whose word/document.xml inflates to 10 GiB (written by hand, zip64).
void writeInflatingDocx(const QString& path);
void writeFile(const QString& path, const QByteArray& bytes);

// The live processes whose command line names `program` (a stand-in script run by its shell).
std::vector<pid_t> processesRunning(const QString& program);
// Whether the process ends (or waits only to be reaped) within 20 seconds; one still running is killed.
bool endsSoon(pid_t pid);

}  // namespace DocumentFixtures
