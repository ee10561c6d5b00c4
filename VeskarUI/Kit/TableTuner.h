#pragma once
#include <QObject>
#include <QString>
#include <limits>
#include <optional>
#include <vector>

class QTreeView;

// Gives one of our tables the offload area's look and sizes its columns: a
// fixed row height, alternating rows, no grid, 8 px between columns, columns
// fitted to the visible width from their default widths (or the width the
// user last dragged a column to, kept until the program quits), never a
// sideways scroll, and back to the first row whenever the table starts
// showing something else (its place).
class TableTuner : public QObject {
    Q_OBJECT
public:
    static constexpr int gap = 8;
    static constexpr double noMaximum = std::numeric_limits<double>::infinity();

    struct Column {
        double width = 100;  // the default width
        double minimum = 20;
        double maximum = noMaximum;
    };

    // `name` tells which table a dragged width belongs to (the same name on a
    // table made again finds the widths dragged before).
    TableTuner(QTreeView* view, int rowHeight, const QString& name, std::vector<Column> columns);

    // The widths that fill `room`: too wide, the excess comes off the last
    // column, then the first, then right to left, each down to its minimum
    // (what none can absorb stays); too narrow, the last column takes what is
    // left, up to its maximum.
    static std::vector<double> fitColumns(std::vector<double> wanted, const std::vector<double>& minimums,
                                          const std::vector<double>& maximums, double room);

    // What the table shows now; a change scrolls to the first row when there are rows.
    void setPlace(const std::optional<QString>& place);
    // A new column set (the table's columns were changed).
    void setColumns(const QString& name, std::vector<Column> columns);
    // Fits the columns to the width the table has now.
    void fit();

    // Widths dragged by the user in this process, by table name and column.
    static std::optional<double> draggedWidth(const QString& name, int column);
    static void forgetDraggedWidths();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void sectionResized(int section, int oldSize, int newSize);

    QTreeView* view_;
    QObject* viewport_ = nullptr;
    QString name_;
    std::vector<Column> columns_;
    std::optional<QString> place_;
    bool placeGiven_ = false;
    bool fitting_ = false;
};
