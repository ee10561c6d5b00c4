#pragma once
#include <QLabel>

// A folder glyph in an 18 px column: the system blue for a folder whose name
// changes per project (or that receives files), secondary otherwise.
class FolderIcon : public QLabel {
    Q_OBJECT
public:
    explicit FolderIcon(bool changes, QWidget* parent = nullptr);

protected:
    // Drawn again in the new palette when the desktop turns dark or light.
    void changeEvent(QEvent* event) override;

private:
    void draw();

    bool changes_;
};
