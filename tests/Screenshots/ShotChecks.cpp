/*
 * Builds card check results and a copy plan by hand, with no card or drive read. Each check lists
 * files and, in the fuller ones, groups that repeat the files' paths and count them, so files and
 * groups must be kept in step. The smaller builders feed the others: one makes a single coloured
 * photo from the camera list, one turns an uncopied check green, and the plan is drawn from a
 * finished check.
 */
#include "ShotChecks.h"

#include <QDateTime>

Check1Result cameras(const QString& card, const QStringList& names) {
    Check1Result r;
    r.cardUUID = card;
    // Checked against the working drive, as every real result names it.
    r.target = "Studio SSD";
    r.targetUUID = "W1";
    for (const QString& n : names) {
        // One file is made per name, with only its camera set and no groups. A name given twice
        // gives two files, and an empty list gives a check without files.
        Check1Result::File f;
        f.camera = n;
        r.files.push_back(f);
    }
    return r;
}

Check1Result coloured(const QString& card, Status status) {
    Check1Result r = cameras(card, {"Canon R5"});
    // Exactly one camera is passed above, so there is a first file to change here.
    r.files.front().path = "DCIM/A.CR3";
    r.files.front().status = status;
    // Only a green check gets a date in fromMemory, the reference date itself; other colours leave
    // it unset.
    if (status == Status::green) r.fromMemory = Date::fromReference(0);
    return r;
}

Check1Result cardOfFive() {
    Check1Result r;
    r.card = "A001 Sony";
    r.cardUUID = "C1";
    r.target = "Studio SSD";
    r.targetUUID = "W1";
    r.targetPluggedIn = true;
    r.workingNames = {"Studio SSD"};
    // The shoot day is yesterday, so the card looks recent whenever the pictures are made. Its
    // dates therefore change from day to day.
    const QDate day = QDate::currentDate().addDays(-1);
    for (int i = 1; i <= 5; ++i) {
        Check1Result::File f;
        // Files 1 to 3 are clips C0001 to C0003 and files 4 and 5 are photos DSC00004 and
        // DSC00005. Capture times are four minutes apart, from 10:04 to 10:20.
        const bool clip = i <= 3;
        f.path = clip ? QString("PRIVATE/M4ROOT/CLIP/C000%1.MP4").arg(i) : QString("DCIM/100MSDCF/DSC0000%1.JPG").arg(i);
        f.size = clip ? 1'800'000'000 : 12'000'000;
        f.camera = "Sony FX3";
        f.day = day.toString("yyyy-MM-dd");
        f.capture = Date::fromQDateTime(QDateTime(day, QTime(10, 4 * i)));
        f.kind = clip ? MediaKind::video : MediaKind::photo;
        r.files.push_back(f);
    }
    for (const MediaKind kind : {MediaKind::video, MediaKind::photo}) {
        Check1Result::Group g;
        g.camera = "Sony FX3";
        g.day = day.toString("yyyy-MM-dd");
        g.kind = kind;
        // Every file of the kind counts as red, since nothing is copied yet: the video group ends
        // with 3 of 3 and the photo group with 2 of 2.
        for (const Check1Result::File& f : r.files) {
            if (f.kind != kind) continue;
            g.files << f.path;
            ++g.total;
            ++g.red;
        }
        r.groups.push_back(g);
    }
    return r;
}

// Works on its own copy, so the caller's check stays as it was. Files and groups both have to
// change, as the groups keep their own status and red count.
Check1Result allCopied(Check1Result r) {
    for (Check1Result::File& f : r.files) {
        f.status = Status::green;
        // Only the last part of the path is kept, so PRIVATE/M4ROOT/CLIP/C0001.MP4 matches
        // Footage/C0001.MP4 in the project.
        f.matches = {"2024/Clients/Acme/2024-05-03 Launch/Footage/" + f.path.section('/', -1)};
    }
    for (Check1Result::Group& g : r.groups) {
        g.status = Status::green;
        g.red = 0;
    }
    return r;
}

Check1Result cardTableCheck() {
    Check1Result r;
    r.card = "A001 Sony";
    r.cardUUID = "C1";
    r.target = "Studio SSD";
    r.targetUUID = "W1";
    const QString dest = "Clients/Acme/2024-05-03 Launch/Video";
    const auto add = [&](const QString& path, const QString& camera, MediaKind kind, Status status, int minute,
                         std::optional<QString> note = std::nullopt) {
        Check1Result::File f;
        f.path = path;
        f.camera = camera;
        f.day = "2024-05-03";
        f.kind = kind;
        f.status = status;
        // The sum is made in 64 bits because it can pass the range of a 32-bit int: the file of
        // minute 50 comes to 1,800,000,000 + 350,000,000 = 2,150,000,000 bytes.
        f.size = int64_t(1'800'000'000) + minute * 7'000'000;
        f.capture = Date::fromQDateTime(QDateTime(QDate(2024, 5, 3), QTime(9, minute)));
        if (status == Status::green) f.matches = {dest + "/" + path.section(u'/', -1)};
        f.note = std::move(note);
        r.files.push_back(f);
    };
    add("PRIVATE/M4ROOT/CLIP/C0001.MP4", "Sony FX3", MediaKind::video, Status::green, 2);
    add("PRIVATE/M4ROOT/CLIP/C0002.MP4", "Sony FX3", MediaKind::video, Status::green, 9);
    // Its checked copy is on another working drive alone.
    r.others = {"Field SSD"};
    // The helper has just given this green file a match on the target, so it is removed before the
    // other drive is named. These lines act on the last file added and must run before the next
    // one is.
    r.files.back().matches.clear();
    r.files.back().elsewhere = {"Field SSD"};
    Check1Notes::set(r.files.back(), Check1Result::NoteKind::onOtherDrive, "Field SSD");
    add("PRIVATE/M4ROOT/CLIP/C0003.MP4", "Sony FX3", MediaKind::video, Status::grey, 15,
        Check1Notes::sentence(Check1Result::NoteKind::checking, "Studio SSD"));
    add("PRIVATE/M4ROOT/CLIP/C0004.MP4", "Sony FX3", MediaKind::video, Status::red, 21);
    add("PRIVATE/M4ROOT/CLIP/C0005.MP4", "Sony FX3", MediaKind::video, Status::red, 34,
        Check1Notes::sentence(Check1Result::NoteKind::sameNameDifferentFile, "Studio SSD"));
    add("DCIM/100MSDCF/DSC00001.ARW", "Sony FX3", MediaKind::photo, Status::green, 40);
    add("DCIM/100MSDCF/DSC00001.JPG", "Sony FX3", MediaKind::photo, Status::green, 40);
    add("PRIVATE/SOUND/ZOOM0001.WAV", "Unknown camera", MediaKind::audio, Status::red, 50);
    // The red count is passed in by hand and must fit the files. The video group has two green,
    // one grey and two red files, so its count is 2: a file still being checked is not red.
    const auto group = [&](const QString& camera, MediaKind kind, Status status, QStringList files, int red) {
        Check1Result::Group g;
        g.camera = camera;
        g.day = "2024-05-03";
        g.kind = kind;
        g.status = status;
        // The total is read before the list is moved into the group below; afterwards the
        // parameter's size could not be relied on.
        g.total = files.size();
        g.red = red;
        g.files = std::move(files);
        if (status == Status::red) g.suggest = dest;
        r.groups.push_back(g);
    };
    group("Sony FX3", MediaKind::video, Status::red,
          {"PRIVATE/M4ROOT/CLIP/C0001.MP4", "PRIVATE/M4ROOT/CLIP/C0002.MP4", "PRIVATE/M4ROOT/CLIP/C0003.MP4",
           "PRIVATE/M4ROOT/CLIP/C0004.MP4", "PRIVATE/M4ROOT/CLIP/C0005.MP4"}, 2);
    group("Sony FX3", MediaKind::photo, Status::green, {"DCIM/100MSDCF/DSC00001.ARW", "DCIM/100MSDCF/DSC00001.JPG"}, 0);
    group("Unknown camera", MediaKind::audio, Status::red, {"PRIVATE/SOUND/ZOOM0001.WAV"}, 1);
    return r;
}

Check1Result longNamedCard(const QString& card, const QString& working) {
    Check1Result r;
    r.card = card;
    r.cardUUID = "C1";
    r.target = working;
    r.targetUUID = "W1";
    r.targetPluggedIn = true;
    r.workingNames = {working};
    const QString day = "2024-06-15";
    const QString home = "2024/Client work/Northwind Productions/15.06.24 Wedding of Alexandra and Maximilian";
    struct Shot {
        QString path, camera;
        MediaKind kind;
        Status status;
    };
    const std::vector<Shot> shots{
        {"DCIM/100EOSR5/Wedding_Alexandra_Maximilian_Ceremony_Wide_Angle_0001.MP4", "Canon EOS R5 Mark II",
         MediaKind::video, Status::green},
        {"DCIM/100EOSR5/Wedding_Alexandra_Maximilian_Ceremony_Wide_Angle_0002.MP4", "Canon EOS R5 Mark II",
         MediaKind::video, Status::red},
        {"DCIM/100EOSR5/Wedding_Alexandra_Maximilian_First_Dance_Close_Up_0003.MP4", "Canon EOS R5 Mark II",
         MediaKind::video, Status::red},
        {"DCIM/100EOSR5/Wedding_Alexandra_Maximilian_Portraits_Golden_Hour_0004.CR3", "Canon EOS R5 Mark II",
         MediaKind::photo, Status::green},
        {"DCIM/100MEDIA/DJI_Mavic_3_Pro_Cine_Aerial_Vineyard_Approach_Hyperlapse_0001.MOV", "DJI Mavic 3 Pro Cine",
         MediaKind::video, Status::red},
    };
    int minute = 0;
    for (const Shot& s : shots) {
        Check1Result::File f;
        f.path = s.path;
        f.camera = s.camera;
        f.day = day;
        f.kind = s.kind;
        f.status = s.status;
        f.size = s.kind == MediaKind::photo ? 48'000'000 : 3'600'000'000;
        // The minute grows by 7 before it is used, so the five files are taken at 14:07, 14:14,
        // 14:21, 14:28 and 14:35.
        f.capture = Date::fromQDateTime(QDateTime(QDate(2024, 6, 15), QTime(14, minute += 7)));
        if (s.status == Status::green) f.matches = {home + "/Footage/" + s.path.section(u'/', -1)};
        r.files.push_back(f);
    }
    // Index 2 is the First Dance clip, a red file. Changing the order of the shots above would put
    // this note on another file.
    Check1Notes::set(r.files[2], Check1Result::NoteKind::sameNameDifferentFile, working);
    for (const MediaKind kind : {MediaKind::video, MediaKind::photo}) {
        for (const QString camera : {"Canon EOS R5 Mark II", "DJI Mavic 3 Pro Cine"}) {
            Check1Result::Group g;
            g.camera = camera;
            g.day = day;
            g.kind = kind;
            for (const Check1Result::File& f : r.files) {
                if (f.kind != kind || f.camera != camera) continue;
                g.files << f.path;
                ++g.total;
                if (f.status != Status::green) ++g.red;
            }
            // Each kind is paired with each camera, but the second camera has no photos, so that
            // group is dropped. Three remain: 2 red of 3 clips, 1 red of 1 clip and 0 red of 1
            // photo.
            if (g.total == 0) continue;
            g.status = g.red > 0 ? Status::red : Status::green;
            if (g.red > 0) g.suggest = home;
            r.groups.push_back(g);
        }
    }
    return r;
}

VerifiedCopy::Plan longNamedPlan(const Check1Result& r) {
    VerifiedCopy::Plan plan;
    plan.target = {r.target, r.targetUUID, "/media/" + r.targetUUID};
    for (const Check1Result::File& f : r.files) {
        if (f.status == Status::green) continue;
        VerifiedCopy::Item item;
        item.source = f.path;
        item.name = f.path.section(u'/', -1);
        item.size = f.size;
        // All items go to the first group's suggestion, whatever group they belong to. A check
        // with files to copy must therefore have at least one group; without a suggestion the
        // folder is empty.
        item.folder = r.groups.front().suggest.value_or(QString());
        plan.items.push_back(item);
        plan.bytes += f.size;
    }
    plan.free = 1'250'000'000'000;
    return plan;
}
