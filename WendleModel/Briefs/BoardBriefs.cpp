#include "WendleModel/Briefs/BoardBriefs.h"

#include "Common/Log.h"
#include "Common/Tasks.h"
#include "WendleCore/Writing/BriefParts.h"
#include "WendleCore/Writing/BriefSupport.h"
#include "WendleCore/Writing/HouseStylePrompts.h"
#include "WendleCore/Writing/WritingChars.h"
#include "WendleDocumentReader/DocumentReaderLine.h"
#include "WendleModel/Briefs/BriefWords.h"
#include "WendleModel/DocumentCards/BoardDocuments.h"
#include "WendleModel/FileKinds.h"
#include "WendleModel/WendleLog.h"
#include "WendleModel/WendleWords.h"
#include "WendleWriting/WriterProblem.h"

#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>
#include <utility>

namespace wendle {

namespace {

struct BriefPair {
    const char* key;
    const char* fill;
};

// The boxes a section of each kind offers a brief, as (key, fill key).
std::vector<BriefPair> briefPairsOf(SectionKind kind, bool boardHasBrief) {
    switch (kind) {
    case SectionKind::hero:
        if (boardHasBrief) return {};
        return {{"goal", "goal"}, {"deliverables", "deliverables"}};
    case SectionKind::logistics:
        return {{"location", "location"}, {"days", "days"}, {"tone", "tone"}, {"talent", "talent"}, {"kit", "kit"}};
    case SectionKind::idea: return {{"body", "idea"}};
    case SectionKind::approach: return {{"body", "approach"}};
    case SectionKind::nextSteps: return {{"body", "nextSteps"}};
    case SectionKind::brief: return {{"goal", "goal"}, {"deliverables", "deliverables"}, {"wants", "wants"}};
    default: return {};
    }
}

// A brief's text as far as the document reader goes in a document's, never
// a character cut in two: a text file may hold tens of megabytes, which the
// sheet's box would take seconds to lay out (and again on every key), while
// the writer reads only the start.
QString briefAsFarAsADocument(QString text) {
    if (text.size() <= DocumentReaderLine::kMostCharacters) return text;
    qsizetype cut = DocumentReaderLine::kMostCharacters;
    if (text[cut - 1].isHighSurrogate()) --cut;
    text.truncate(cut);
    return text;
}

}  // namespace

// What one run of the writer gave: the answers of every part joined, with the
// note of each answer the brief does not clearly back, or the first failure.
struct BoardBriefs::Run {
    HouseStyle::BoxAnswers merged;
    std::map<QString, QString> notes;  // by fill key
    std::optional<QString> failed;
};

BoardBriefs::BoardBriefs(FeatureHost& host, BoardDocuments& documents, std::shared_ptr<WritingService> writer,
                         QObject* parent)
    : QObject(parent), host_(host), documents_(documents), writer_(std::move(writer)) {
    pool_.setObjectName(QStringLiteral("wendle-briefs"));
    pool_.setMaxThreadCount(1);
}

BoardBriefs::~BoardBriefs() {
    if (stop_) stop_->store(true);
    pool_.waitForDone();
}

std::vector<BriefTarget> BoardBriefs::targetsOf(const Board& board) {
    const bool hasBrief = std::any_of(board.sections.begin(), board.sections.end(),
                                      [](const BoardSection& s) { return s.kind == SectionKind::brief; });
    std::vector<BriefTarget> targets;
    for (const BoardSection& section : board.sections) {
        for (const BriefPair& pair : briefPairsOf(section.kind, hasBrief)) {
            const QString key = QString::fromLatin1(pair.key);
            targets.push_back({section.id, key, QString::fromLatin1(pair.fill), HouseStyle::field(key, section.kind)});
        }
    }
    return targets;
}

QString BoardBriefs::boxText(const Board* board, const BriefTarget& target) {
    if (!board) return {};
    const auto section = std::find_if(board->sections.begin(), board->sections.end(),
                                      [&](const BoardSection& s) { return s.id == target.sectionID; });
    if (section == board->sections.end()) return {};
    const auto text = section->text.find(target.key);
    return text == section->text.end() ? QString() : WritingChars::trimSpaceAndBreaks(text->second);
}

std::vector<BriefTarget> BoardBriefs::briefTargets(const QUuid& board) const {
    const FeatureHost::BoardHandle found = host_.boardHandle(board);
    return found ? targetsOf(*found) : std::vector<BriefTarget>();
}

void BoardBriefs::setBriefJob(std::optional<BriefJob> job) {
    const bool sameJob = briefJob_ && job && briefJob_->id == job->id;
    if (!sameJob) {
        if (stop_) stop_->store(true);
        stop_.reset();
    }
    briefJob_ = std::move(job);
    emit changed();
}

void BoardBriefs::changeBriefJob(const std::function<void(BriefJob&)>& change) {
    if (!briefJob_) return;
    change(*briefJob_);
    emit changed();
}

void BoardBriefs::openBrief(const QUuid& board) {
    host_.setSelection(std::nullopt);
    host_.setEditing(std::nullopt);
    BriefJob job;
    job.id = QUuid::createUuid();
    job.boardID = board;
    setBriefJob(std::move(job));
}

void BoardBriefs::runBrief() {
    if (!briefJob_) return;
    const std::vector<BriefTarget> targets = briefTargets(briefJob_->boardID);
    if (targets.empty()) {
        briefJob_->failed = BriefWords::noBoxes();
        emit changed();
        return;
    }
    const QString brief = WritingChars::trimSpaceAndBreaks(briefJob_->text);
    if (brief.isEmpty()) return;
    briefJob_->working = true;
    briefJob_->failed.reset();
    // A run started while another is reading replaces it.
    if (stop_) stop_->store(true);
    stop_ = std::make_shared<std::atomic<bool>>(false);
    const std::uint64_t run = ++run_;
    emit changed();

    // Each fill key is asked once, under the box it first belongs to.
    std::vector<HouseStyle::Field> fields;
    for (const BriefTarget& target : targets) {
        const bool met = std::any_of(fields.begin(), fields.end(),
                                     [&](const HouseStyle::Field& f) { return f.key == target.fillKey; });
        if (!met) fields.push_back(target.asked());
    }
    const QStringList voice = HouseStyle::voice(QStringLiteral("goal"), host_.settings(), host_.boards(),
                                                briefJob_->boardID);
    const QStringList avoid = HouseStyle::avoidList(host_.settings());
    const QFuture<Run> reading = QtConcurrent::run(&pool_, [writer = writer_, stop = stop_, brief, fields, voice,
                                                            avoid, hold = checkHold_]() -> Run {
        Run got;
        std::vector<HouseStyle::BoxAnswers> answers;
        // One part after the other, none once the job has gone.
        for (const QString& part : HouseStyle::briefParts(brief, kPartLimit, kMostParts)) {
            if (stop->load()) break;
            try {
                answers.push_back(writer->fill(part, fields, voice, avoid, *stop));
            } catch (const WriterProblem& problem) {
                got.failed = problem.message();
                break;
            } catch (const std::exception&) {
                Log::passedOver(lcModel(), QStringLiteral("reading a brief"));
                got.failed = WriterProblem::unfinished();
                break;
            }
        }
        if (got.failed || stop->load()) return got;
        // The checks read the whole brief, which may be long: here, never on the GUI thread,
        // once for every box, and no further once the job has gone.
        got.merged = HouseStyle::merge(answers, fields);
        const HouseStyle::BriefSupport support(brief, [&stop = *stop] { return stop.load(); });
        if (support.stopped()) return Run{};
        for (const auto& [key, text] : got.merged) {
            if (stop->load()) return Run{};
            if (hold) hold(key);
            if (std::optional<QString> note = support.noteFor(text)) got.notes[key] = std::move(*note);
        }
        return got;
    });
    Tasks::whenFinished<Run>(this, reading, [this, id = briefJob_->id, run, targets](const QFuture<Run>& f) {
        if (!briefJob_ || briefJob_->id != id || run != run_) return;  // closed, replaced or run again meanwhile
        const Run got = f.resultCount() ? f.result() : Run{{}, {}, WriterProblem::unfinished()};
        if (got.failed) {
            briefJob_->working = false;
            briefJob_->failed = got.failed;
            emit changed();
            return;
        }
        const FeatureHost::BoardHandle board = host_.boardHandle(briefJob_->boardID);
        std::map<BriefTarget, QString> results, checks;
        std::set<BriefTarget> chosen;
        for (const BriefTarget& target : targets) {
            const auto text = got.merged.find(target.fillKey);
            if (text == got.merged.end()) continue;
            results[target] = text->second;
            const auto note = got.notes.find(target.fillKey);
            if (note != got.notes.end()) checks[target] = note->second;
            else if (boxText(board.get(), target).isEmpty()) chosen.insert(target);
        }
        briefJob_->results = std::move(results);
        briefJob_->chosen = std::move(chosen);
        briefJob_->checks = std::move(checks);
        briefJob_->working = false;
        if (briefJob_->results.empty()) briefJob_->failed = BriefWords::nothingMatched();
        emit changed();
    });
}

void BoardBriefs::applyBrief() {
    if (!briefJob_) return;
    const BriefJob job = *briefJob_;
    // Sent to the other computer while the sheet was up, the board takes no box
    // and no file: that is said, never the file alone as if the boxes had gone in.
    if (host_.isAway(job.boardID)) {
        host_.setProblem(WendleWords::awayBoardNotWritten());
        setBriefJob(std::nullopt);
        return;
    }
    host_.clearLastRecord();
    host_.update(job.boardID, [&](Board& board) {
        for (const BriefTarget& target : job.chosen) {
            const auto text = job.results.find(target);
            if (text == job.results.end()) continue;
            const auto section = std::find_if(board.sections.begin(), board.sections.end(),
                                              [&](const BoardSection& s) { return s.id == target.sectionID; });
            if (section == board.sections.end()) continue;
            section->text[target.key] = text->second;
            section->text[HouseStyle::writtenKey(target.key)] = text->second;
            host_.makeRoomForWords(board, target.sectionID, target.key);
        }
    });
    // The file is kept as a step of its own; one that can't be kept is said.
    // A board deleted meanwhile has no place for its card: the file is not
    // stored at all.
    if (job.keepFile && job.fileURL) {
        if (!host_.boardHandle(job.boardID))
            host_.setProblem(WendleWords::documentNotKept());
        else
            (void)documents_.attachFile(*job.fileURL, job.boardID, std::nullopt, 0);
    }
    setBriefJob(std::nullopt);
}

void BoardBriefs::backToBrief() {
    if (!briefJob_) return;
    briefJob_->results.clear();
    briefJob_->chosen.clear();
    briefJob_->failed.reset();
    emit changed();
}

bool BoardBriefs::keepable(const QUrl& url) { return url.isLocalFile() && FileKinds::isDocument(url.toLocalFile()); }

bool BoardBriefs::readingFile() const { return reading_ && briefJob_ && briefJob_->id == reading_->job; }

void BoardBriefs::readBriefFile(const QUrl& url) {
    if (!briefJob_) return;
    const Reading asked{briefJob_->id, ++readSeq_};
    reading_ = asked;
    emit changed();
    using Read = std::optional<QString>;
    Tasks::whenFinished<Read>(this, documents_.readBrief(url), [this, asked, url](const QFuture<Read>& f) {
        if (!reading_ || reading_->seq != asked.seq) return;  // a later file was asked for
        reading_.reset();
        if (!briefJob_ || briefJob_->id != asked.job) {
            emit changed();
            return;
        }
        const Read text = f.resultCount() ? f.result() : std::nullopt;
        if (text && !WritingChars::trimSpaceAndBreaks(*text).isEmpty()) {
            briefJob_->text = briefAsFarAsADocument(*text);
            briefJob_->fileName = url.fileName();
            briefJob_->failed.reset();
            briefJob_->fileURL = keepable(url) ? std::optional<QUrl>(url) : std::nullopt;
            if (briefJob_->working) {
                // The brief the writer is reading has been replaced: that reading
                // stops and its answers are dropped, and this one is read instead.
                if (stop_) stop_->store(true);
                ++run_;
                briefJob_->working = false;
                runBrief();
            }
        } else {
            briefJob_->failed = BriefWords::fileUnreadable();
        }
        emit changed();
    });
}

}  // namespace wendle
