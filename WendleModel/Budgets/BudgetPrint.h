#pragma once
#include "WendleCore/Board/Board.h"
#include "WendleCore/Production/Budget.h"
#include "WendleCore/Production/StudioSettings.h"

#include <QByteArray>
#include <QImage>
#include <QLocale>
#include <QString>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace wendle {

// Everything the budget's PDF pages show, gathered before they are painted:
// copies only, so the pages can be painted on any thread.
struct BudgetPrint {
    // One receipt picture: a photo with its edits, or one page of a PDF receipt.
    struct Receipt {
        BudgetLine line;
        QImage picture;
    };

    std::shared_ptr<const Board> board;
    Budget budget;  // its currency set: the budget's own, else the computer's
    StudioSettings studio;
    QImage logo;  // null: no logo, or it could not be read
    QLocale locale;
    std::vector<std::vector<BudgetLine>> tables;
    std::vector<Receipt> receipts;
    // When set, the receipt pictures may still be on their way while the
    // table pages are painted: called with a receipt's index before its
    // picture is read, it returns once that picture is in place (a null
    // picture: it could not be read).
    std::function<void(std::size_t)> awaitReceipt;

    // An amount as the pages write it: in the budget's currency, with its cents, in the locale.
    QString money(double value) const { return budget.money(value, locale); }
};

// Paints the gathered pages into one PDF; none when it cannot be written or
// `stopped` says so between pages. Any thread.
using BudgetPagePainter =
    std::function<std::optional<QByteArray>(const BudgetPrint& print, const std::function<bool()>& stopped)>;

}  // namespace wendle
