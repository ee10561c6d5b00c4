#pragma once
#include <QString>
#include <QUrl>
#include <optional>

class QWidget;

namespace wendle {

// Where an exported PDF goes: the save dialog over the window, the PDF
// filter, the suggested name. It never offers to replace a file (the export
// refuses to), and ".pdf" is added to a name that does not end in it. None:
// cancelled.
namespace PdfSaveDialog {

std::optional<QUrl> ask(QWidget* parent, const QString& suggested);
// The path with ".pdf" added when its file name does not end in ".pdf" (in any case).
QString withPdfSuffix(const QString& path);

}  // namespace PdfSaveDialog
}  // namespace wendle
