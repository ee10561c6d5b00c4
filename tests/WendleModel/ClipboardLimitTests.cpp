// The one limit on what a paste puts into a board, over the real clipboard on
// the offscreen platform: plain text counted in the clipboard's bytes, and
// Copy writing only clips that Paste takes back.
#include "ClipboardTest.h"

#include "WendleModel/Cards/BoardCards.h"
#include "WendleModel/WendleWords.h"

#include <algorithm>
#include <set>

using namespace wendle;
using namespace WendleHarness;
using Command = BoardClipboard::Command;

namespace {

constexpr qint64 kLimit = CardClip::kLargestThings;

// Three bytes in UTF-8 and one UTF-16 unit; two bytes and one unit; four bytes and two units.
const QString kEuro = QStringLiteral("\u20AC"), kAcute = QStringLiteral("\u00E9"),
              kClapper = QString::fromUtf8("\xF0\x9F\x8E\xAC");

std::shared_ptr<SystemPasteboard> systemPasteboard() {
    return std::make_shared<SystemPasteboard>(QGuiApplication::clipboard());
}

}  // namespace

// Plain text from another program is taken up to the limit in bytes of the
// clipboard's data, whether offered as text or as its UTF-8 bytes; one byte
// more is refused whole with the paste's sentence, also when its UTF-16
// units are far fewer than the limit.
TEST_F(ClipboardTest, PlainTextIsTakenUpToTheLimitInTheClipboardsBytes) {
    struct Case {
        const char* what;
        QString text;
        bool asBytes;  // offered as its UTF-8 bytes under the plain-text type, else as text
        bool lands;
    };
    const std::vector<Case> cases{
        {"just under", QString(kLimit - 1, u'a'), false, true},
        {"at the limit", QString(kLimit, u'a'), true, true},
        {"just over", QString(kLimit + 1, u'a'), false, false},
        {"just over, as bytes", QString(kLimit + 1, u'a'), true, false},
        {"three-byte letters at the limit", kEuro.repeated(kLimit / 3) + kAcute, false, true},
        {"three-byte letters just over", kEuro.repeated(kLimit / 3 + 1), false, false},
        {"four-byte letters just over", kClapper.repeated(kLimit / 4) + u'a', true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QByteArray utf8 = c.text.toUtf8();
        ASSERT_EQ(utf8.size() <= kLimit, c.lands) << "the case's own size";
        model.reset();
        start(board(1));
        auto* data = new QMimeData;
        if (c.asBytes) data->setData(QStringLiteral("text/plain"), utf8);
        else data->setText(c.text);
        QGuiApplication::clipboard()->setMimeData(data);

        ASSERT_TRUE(model->clipboard().command(Command::paste, systemPasteboard()));
        if (c.lands) {
            ASSERT_EQ(one().free.size(), 1u);
            EXPECT_EQ(one().free.front().kind, FreeKind::note);
            EXPECT_EQ(one().free.front().text.size(), c.text.size());
            EXPECT_EQ(model->problem(), std::nullopt);
        } else {
            EXPECT_TRUE(one().free.empty());
            EXPECT_EQ(model->problem(), WendleWords::tooMuchToPaste());
        }
    }
}

// Copy and Cut of cards whose things are past what Paste takes write nothing
// (the clipboard keeps what it held, nothing is cut) and say so with the
// paste's sentence; at the limit the clip is written and pastes back.
TEST_F(ClipboardTest, CopyWritesOnlyWhatPasteTakesBack) {
    const qint64 third = kLimit / 3 - 1000;
    Board b = board(1);
    b.free = {note(1, "", QString(third, u'w')), note(2, "", QString(third, u'w'), 400),
              note(3, "", QString(third, u'w'), 700)};
    start(b);
    const std::set<QUuid> pick{id(601), id(602), id(603)};
    // The last note's text fills the clip's things up to the limit exactly.
    model->setMarked(pick);
    const std::optional<CardClip> first = model->clipboard().makeClip(id(1));
    ASSERT_TRUE(first);
    const std::optional<qint64> before = first->thingsSize();
    ASSERT_TRUE(before && *before < kLimit);
    const QString filled = QString(third + kLimit - *before, u'w');
    struct Case {
        const char* what;
        QString text;  // of the last note
        bool written;
    };
    const std::vector<Case> cases{{"one byte over", filled + u'w', false}, {"at the limit", filled, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        model->cards().updateCard(id(603), id(1), [&](FreeCard& card) { card.text = c.text; });
        model->setMarked(pick);
        const std::optional<CardClip> clip = model->clipboard().makeClip(id(1));
        ASSERT_TRUE(clip) << "the three notes still there";
        ASSERT_EQ(clip->thingsSize(), kLimit + (c.written ? 0 : 1));
        QGuiApplication::clipboard()->setText(QStringLiteral("held before"));
        const auto pasteboard = systemPasteboard();

        for (const Command command : {Command::copy, Command::cut}) {
            if (c.written && command == Command::cut) continue;
            model->setProblem(std::nullopt);
            model->setMarked(pick);
            EXPECT_TRUE(model->clipboard().command(command, pasteboard));
            ASSERT_TRUE(waitFor([&] { return model->problem() || pasteboard->clip(); }));
            if (c.written) break;
            EXPECT_EQ(model->problem(), WendleWords::tooMuchToPaste());
            EXPECT_FALSE(pasteboard->clip()) << "no clip Paste would refuse";
            EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("held before"));
            EXPECT_EQ(one().free.size(), 3u) << "nothing cut";
        }
        if (!c.written) continue;
        EXPECT_EQ(model->problem(), std::nullopt);
        ASSERT_TRUE(model->clipboard().command(Command::paste, pasteboard));
        model->clipboard().finishPastes();
        ASSERT_TRUE(waitFor([&] { return one().free.size() == 6; }));
        const Board after = one();
        const auto& cards = after.free;
        EXPECT_EQ(std::count_if(cards.begin(), cards.end(), [&](const FreeCard& card) { return card.text == filled; }), 2)
            << "the copy beside its original";
        EXPECT_EQ(model->problem(), std::nullopt);
    }
}
