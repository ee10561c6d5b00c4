#pragma once
#include "VeskarCore/Folders/FolderTemplate.h"
#include "VeskarUI/Kit/NamePiece.h"

#include <QWidget>
#include <vector>

// Where the next project would go under one grouping: the place folder, one
// part per level (a year or client slot, a fixed folder name) and the project
// name's pieces, joined by "›" and wrapping as a set-up flow row.
class ExamplePath : public QWidget {
    Q_OBJECT
public:
    ExamplePath(const QString& place, const std::vector<FolderTemplate::Level>& levels, const QString& clientWord,
                const std::vector<NamePiece>& project, QWidget* parent = nullptr);
    bool hasHeightForWidth() const override { return true; }
    // The parts as read aloud: "Clients › Client name › 2026-06-01 Project name".
    const QString& spoken() const { return spoken_; }

private:
    QString spoken_;
};
