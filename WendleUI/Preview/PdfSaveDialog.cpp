#include "WendleUI/Preview/PdfSaveDialog.h"

#include "WendleUI/Preview/PreviewWords.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>

namespace wendle {
namespace PdfSaveDialog {

QString withPdfSuffix(const QString& path) {
    // A dot in a typed name ("Shoot v1.2") is no extension of a PDF's.
    return QFileInfo(path).suffix().compare(QLatin1String("pdf"), Qt::CaseInsensitive) == 0 ? path
                                                                                            : path + QStringLiteral(".pdf");
}

std::optional<QUrl> ask(QWidget* parent, const QString& suggested) {
    QFileDialog dialog(parent, PreviewWords::saveCaption());
    dialog.setObjectName(QStringLiteral("pdfSaveDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // The export never writes over a file, so "Replace" is never offered.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    dialog.setNameFilter(PreviewWords::pdfFilter());
    dialog.setDefaultSuffix(QStringLiteral("pdf"));
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    dialog.setDirectory(documents.isEmpty() ? QDir::homePath() : documents);
    dialog.selectFile(suggested);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return QUrl::fromLocalFile(withPdfSuffix(dialog.selectedFiles().constFirst()));
}

}  // namespace PdfSaveDialog
}  // namespace wendle
