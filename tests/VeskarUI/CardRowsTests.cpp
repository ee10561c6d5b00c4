// The card page's file table's rows worked out from a card check, the group
// the target line speaks of, and the row menu.
#include "CardFileTableTest.h"

#include "Common/StatusWords.h"

namespace {

using Group = Check1Result::Group;

// Turns the chosen group into its row id, so the cases can compare strings. No group stays
// nullopt, which a check without groups must give, rather than becoming an empty id.
std::optional<QString> focusId(const Check1Result& check, const std::optional<QString>& selected) {
    const std::optional<Group> g = CardRows::focusGroup(check, selected);
    return g ? std::optional<QString>(CardRows::groupId(*g)) : std::nullopt;
}

// Flattens each entry to one string, "--" for a separator and a trailing " (off)" for a disabled
// one, so a single list comparison covers wording, order and enabling. An entry's group and ext
// are not in the string and need checks of their own.
QStringList menuTexts(const std::vector<CardRows::MenuEntry>& entries) {
    QStringList out;
    for (const CardRows::MenuEntry& e : entries)
        out << (e.kind == CardRows::MenuEntry::Kind::separator ? QString("--") : e.text + (e.enabled ? "" : " (off)"));
    return out;
}

// ---- Rows ----

TEST(CardRows, GroupAndFileRowsFromACheck) {
    const Check1Result check = smallCheck();
    const std::vector<CardRows::Row> rows = CardRows::rows(check);
    // Stops the test here on another count: the loop below runs over rows but indexes groups,
    // which has four entries, and the file cases reach rows[3].
    ASSERT_EQ(rows.size(), 4u);

    struct GroupCase {
        QString id, name;
        int64_t count;
        QString size;
        std::optional<Status> status;
        QString statusText;
    };
    // The counts differ on purpose: Cam A holds three files, two of them red, but its row counts 2
    // because the CR3 and its JPG twin share one file row. Its 3 MB is the two file rows' 2.5 MB
    // and 500 kB together.
    const GroupCase groups[] = {
        {"group|Cam A|2024-05-03|photo", "Cam A photos · 3 May", 2, "3 MB", Status::red,
         Summary::groupStatus(check.groups[0], 2, 3, "FAKE Work", std::nullopt, true)},
        {"group|Unknown camera|2024-05-03|video", "Unknown camera · 3 May", 1, "3 MB", Status::red,
         Summary::groupStatus(check.groups[1], 1, 1, "FAKE Work", std::nullopt, true)},
        // The home folder is the first row's copy's folder.
        {"group|Cam B|2024-05-03|sidecar", "Cam B video · 3 May", 1, "1 kB", Status::green,
         Summary::groupStatus(check.groups[2], 0, 1, "FAKE Work", tableLaunch + "/Video", true)},
        {"group|Unknown camera|2024-05-04|other", "Other files · 4 May", 1, "1 kB", Status::green,
         Summary::groupStatus(check.groups[3], 0, 1, "FAKE Work", QString("Other"), true)},
    };
    for (size_t i = 0; i < rows.size(); ++i) {
        const CardRows::Row& r = rows[i];
        SCOPED_TRACE(groups[i].id.toStdString());
        EXPECT_EQ(r.id, groups[i].id);
        EXPECT_EQ(r.name, groups[i].name);
        EXPECT_EQ(r.count, groups[i].count);
        EXPECT_EQ(r.size, groups[i].size);
        EXPECT_EQ(r.status, groups[i].status);
        EXPECT_EQ(r.statusText, groups[i].statusText);
        // Date and icon belong to file rows; a group row leaves the first empty and the second
        // unset.
        EXPECT_EQ(r.date, "");
        EXPECT_FALSE(r.icon);
        EXPECT_TRUE(r.isGroup());
    }
    // The expected texts above come from Summary::groupStatus itself, so a change of its wording
    // would pass there. This pins the start of a green group's text literally.
    EXPECT_TRUE(rows[2].statusText.startsWith("on FAKE Work")) << rows[2].statusText.toStdString();

    // group and row are positions, in rows and in that group's children. note is the copy's path
    // on the drive, unset for a red file.
    struct FileCase {
        size_t group;
        size_t row;
        QString id, name, icon, date, size;
        std::optional<Status> status;
        QString statusText;
        std::optional<QString> note;
    };
    // A raw file and its JPG twin become one row under the raw file's path, with both extensions
    // in the name. Red rows carry no note, even where a file of the same name exists on the drive.
    const FileCase files[] = {
        {0, 0, "DCIM/100/IMG_0001.CR3", "IMG_0001.CR3 + JPG", "photo", "3 May, 2:05 PM", "2.5 MB", Status::red,
         "Not on FAKE Work", std::nullopt},
        {0, 1, "DCIM/100/IMG_0002.jpg", "IMG_0002.jpg", "photo", "3 May, 2:06 PM", "500 kB", Status::green,
         "On FAKE Work", tableLaunch + "/Photos/IMG_0002.jpg"},
        {1, 0, "PRIVATE/A001.MOV", "A001.MOV", "film", "3 May, 9:00 AM", "3 MB", Status::red,
         "Same name on FAKE Work, but a different file", std::nullopt},
        // A sidecar's file gets the film symbol, by its group's kind.
        {2, 0, "CLIPS/C0001.XML", "C0001.XML", "film", "3 May, 10:00 AM", "1 kB", Status::green, "On FAKE Work",
         tableLaunch + "/Video/C0001.XML"},
        {3, 0, "MISC/README", "README", "doc", "4 May, 8:00 AM", "1 kB", Status::green, "On FAKE Work",
         QString("Other/README")},
    };
    for (const FileCase& c : files) {
        SCOPED_TRACE(c.id.toStdString());
        // Guards the index on the next line; a missing child ends the test instead of reading past
        // the vector.
        ASSERT_LT(c.row, rows[c.group].children.size());
        const CardRows::Row& r = rows[c.group].children[c.row];
        EXPECT_EQ(r.id, c.id);
        EXPECT_EQ(r.name, c.name);
        EXPECT_EQ(r.icon, c.icon);
        EXPECT_EQ(r.date, c.date);
        EXPECT_EQ(r.size, c.size);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.statusText, c.statusText);
        EXPECT_EQ(r.note, c.note);
        EXPECT_FALSE(r.isGroup());
        // The tip is built from the note: "Other/README" gives "On FAKE Work: Other/README", and a
        // row without a note gives an empty tip.
        EXPECT_EQ(CardRows::nameTip(r, check.target), c.note ? "On FAKE Work: " + *c.note : QString());
    }
}

// A file is green for a checked copy on another drive too: its row, and its
// group's, name the drives that hold the copies, never the target alone.
TEST(CardRows, GreenRowsNameTheDrivesHoldingTheirCopies) {
    Check1Result check = smallCheck();
    check.others = {"FAKE Spare", "FAKE Vault"};
    // Makes the file at path green through other drives alone. Clearing matches takes away its
    // copy on the target, and elsewhere and the note are set from the same list so that they
    // agree. A path the check doesn't hold changes nothing.
    const auto onlyOn = [&](const QString& path, QStringList drives) {
        for (Check1Result::File& f : check.files) {
            if (f.path != path) continue;
            f.status = Status::green;
            f.matches.clear();
            f.elsewhere = drives;
            Check1Notes::set(f, Check1Result::NoteKind::onOtherDrive, Summary::list(drives));
        }
    };
    onlyOn("DCIM/100/IMG_0001.JPG", {"FAKE Spare"});  // its raw twin on the target
    // The raw file gets a match on the target while its twin is only on FAKE Spare, so their
    // shared row has to join both: "On FAKE Work and FAKE Spare". The match's folder is also what
    // the group's text ends with.
    for (Check1Result::File& f : check.files) {
        if (f.path != "DCIM/100/IMG_0001.CR3") continue;
        f.status = Status::green;
        f.matches = {tableLaunch + "/Photos/IMG_0001.CR3"};
    }
    // A group keeps its own status and red count beside those of its files, so both are changed by
    // hand to fit the files turned green above.
    check.groups[0].status = Status::green;
    check.groups[0].red = 0;
    // With no match on the target, neither the row nor its group may name FAKE Work, and the
    // group's text ends without a folder.
    onlyOn("CLIPS/C0001.XML", {"FAKE Spare", "FAKE Vault"});
    const std::vector<CardRows::Row> rows = CardRows::rows(check);
    // row is a reference into rows, so rows must stay alive and unchanged while the cases are
    // used.
    const struct {
        const CardRows::Row& row;
        QString statusText;
    } cases[] = {
        {rows[0].children[0], "On FAKE Work and FAKE Spare"},
        {rows[0].children[1], "On FAKE Work"},
        {rows[0], "on FAKE Work and FAKE Spare" + Summary::dot + "2024-05-03 Launch" + Summary::chevron + "Photos"},
        {rows[2].children[0], "On FAKE Spare and FAKE Vault"},
        {rows[2], "on FAKE Spare and FAKE Vault"},
        {rows[3].children[0], "On FAKE Work"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row.id.toStdString());
        EXPECT_EQ(c.row.status, Status::green);
        EXPECT_EQ(c.row.statusText, c.statusText);
    }
}

TEST(CardRows, AWaitingCheckHasNoDotsAndSaysNotCheckedYet) {
    Check1Result check = smallCheck();
    // Only waiting is set: the files and groups keep their red and green statuses, which the rows
    // must then hide.
    check.waiting = Check1Result::Waiting::workingDrive;
    for (const CardRows::Row& g : CardRows::rows(check)) {
        EXPECT_FALSE(g.status) << g.id.toStdString();
        // The expected text is made from an empty group, zero counts and no drive name, so
        // equality shows that nothing of the real group gets into it.
        EXPECT_EQ(g.statusText, Summary::groupStatus({}, 0, 0, "", std::nullopt, false));
        for (const CardRows::Row& f : g.children) {
            EXPECT_FALSE(f.status) << f.id.toStdString();
            EXPECT_EQ(f.statusText, "Not checked yet");
        }
    }
}

// Every kind's file symbol is one the program draws (an unknown name draws nothing).
TEST(CardRows, EveryKindsSymbolIsDrawn) {
    ensureApplication();
    // The kinds are listed by hand; a new MediaKind is tested only once it is added here.
    for (MediaKind kind : {MediaKind::video, MediaKind::photo, MediaKind::audio, MediaKind::sidecar, MediaKind::other}) {
        const QImage drawn = Look::tinted(CardRows::icon(kind), Qt::black, 16).toImage();
        int inked = 0;
        for (int y = 0; y < drawn.height(); ++y)
            for (int x = 0; x < drawn.width(); ++x) inked += qAlpha(drawn.pixel(x, y)) > 0;
        // A symbol that draws nothing leaves 0 pixels with any alpha; the threshold of 10 also
        // rejects a stray speck.
        EXPECT_GT(inked, 10) << CardRows::icon(kind).toStdString();
    }
}

// ---- The group in focus ----

TEST(CardRows, GroupInFocus) {
    const Check1Result check = smallCheck();
    Check1Result noneRed = check;
    for (Group& g : noneRed.groups) g.status = Status::green;
    // Cam A is removed so that the first group left is Unknown camera of 3 May, an answer the
    // other cases don't give.
    noneRed.groups.erase(noneRed.groups.begin());
    Check1Result laterRed = check;
    std::swap(laterRed.groups[0], laterRed.groups[2]);  // a green group first, then Cam A's red one
    // Called A, U, B, O in order, the groups become B, U, A, O after the first swap and B, A, U, O
    // after this one. Without it the red U would come before Cam A and be the first red.
    std::swap(laterRed.groups[1], laterRed.groups[2]);
    Check1Result empty = check;
    empty.groups.clear();
    struct Case {
        const char* what;
        const Check1Result* check;
        std::optional<QString> selected;
        std::optional<QString> focus;
    };
    // The order of choice: the group whose id is selected, the group holding the selected path,
    // the first red group, then the first group. An unknown selection falls through just as none
    // does.
    const Case cases[] = {
        {"a group row", &check, "group|Cam B|2024-05-03|sidecar", "group|Cam B|2024-05-03|sidecar"},
        {"a file row's path", &check, "MISC/README", "group|Unknown camera|2024-05-04|other"},
        {"a twin's second path", &check, "DCIM/100/IMG_0001.JPG", "group|Cam A|2024-05-03|photo"},
        {"nothing selected: the first red", &laterRed, std::nullopt, "group|Cam A|2024-05-03|photo"},
        {"a selection no group knows", &laterRed, "gone/file.MOV", "group|Cam A|2024-05-03|photo"},
        {"none red: the first", &noneRed, std::nullopt, "group|Unknown camera|2024-05-03|video"},
        {"no group", &empty, "MISC/README", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(focusId(*c.check, c.selected), c.focus) << c.what;
}

// ---- The row menu ----

TEST(CardRows, RowMenuEntries) {
    const Check1Result check = smallCheck();
    Check1Result sameExtension = check;
    sameExtension.files[0].path = "DCIM/100/IMG_0001.JPG";
    // A group refers to its files by path, so the renamed file has to change in both places. The
    // two names now differ in the case of their extension only.
    sameExtension.groups[0].files = {"DCIM/100/IMG_0001.JPG", "DCIM/100/IMG_0002.jpg"};
    // A name that only starts with a dot has no extension: no don't-count rule could match it.
    Check1Result hiddenName = check;
    hiddenName.files[5].path = "MISC/.hidden";
    // The second name has no file of its own in the check; its .TXT entry comes from the group's
    // list of paths.
    hiddenName.groups[3].files = {"MISC/.hidden", "MISC/.notes.txt"};
    const QString open = "Open both in File Manager (this group)";
    struct Case {
        const char* what;
        const Check1Result* check;
        std::optional<QString> selected;
        bool plugged;
        QStringList entries;
    };
    // The open entry and its separator appear for red groups only, and the entry is off when the
    // card is unplugged or the group has no destination. Extensions are shown in capitals, once
    // each. Unlike the focus, the menu doesn't fall back to another group: no selection or an
    // unknown one gives no entries.
    const Case cases[] = {
        {"a red group with a destination", &check, "group|Cam A|2024-05-03|photo", true,
         {open, "--", "Don't count .CR3 files like this…", "Don't count .JPG files like this…"}},
        {"the card unplugged", &check, "group|Cam A|2024-05-03|photo", false,
         {open + " (off)", "--", "Don't count .CR3 files like this…", "Don't count .JPG files like this…"}},
        {"a red group without a destination", &check, "PRIVATE/A001.MOV", true,
         {open + " (off)", "--", "Don't count .MOV files like this…"}},
        {"a twin row: both its extensions", &check, "DCIM/100/IMG_0001.CR3", true,
         {open, "--", "Don't count .CR3 files like this…", "Don't count .JPG files like this…"}},
        {"a file row: its own extension only", &check, "DCIM/100/IMG_0002.jpg", true,
         {open, "--", "Don't count .JPG files like this…"}},
        {"a green group: only the types", &check, "group|Cam B|2024-05-03|sidecar", true,
         {"Don't count .XML files like this…"}},
        {".JPG and .jpg are one type", &sameExtension, "group|Cam A|2024-05-03|photo", true,
         {open, "--", "Don't count .JPG files like this…"}},
        {"a green file without extension: nothing", &check, "MISC/README", true, {}},
        {"a hidden name has no extension", &hiddenName, "MISC/.hidden", true, {}},
        {"a hidden name's last dot counts", &hiddenName, "group|Unknown camera|2024-05-04|other", true,
         {"Don't count .TXT files like this…"}},
        {"nothing selected", &check, std::nullopt, true, {}},
        {"a selection no group knows", &check, "gone/file.MOV", true, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(menuTexts(CardRows::menu(*c.check, c.selected, c.plugged)), c.entries) << c.what;

    const std::vector<CardRows::MenuEntry> menu = CardRows::menu(check, "DCIM/100/IMG_0001.CR3", true);
    // group is optional and is dereferenced next, so the test must stop here if the open entry
    // lacks it.
    ASSERT_TRUE(menu.front().group);
    EXPECT_EQ(*menu.front().group, check.groups[0]);
    // ext holds the bare extension, without the dot that the entry's text shows.
    EXPECT_EQ(menu.back().ext, "JPG");
}

}  // namespace
