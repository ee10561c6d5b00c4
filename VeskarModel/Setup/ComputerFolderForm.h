#pragma once
#include "Common/Tasks.h"
#include "VeskarCore/Shoots/ComputerFolderCreate.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <optional>
#include <utility>

class ComputerFolderServices;

// The form that makes a folder on this computer a working drive: a new folder
// in Pictures or Desktop by the name typed, or a folder already there, picked.
// It owns what the form shows (whether it is open, the name, the place, the
// last failure, the room on the disk) and its writes, which run off the GUI
// thread one at a time; it reaches the program only through
// ComputerFolderServices and tells its listeners through `changed`.
class ComputerFolderForm final : public QObject {
    Q_OBJECT
public:
    using Task = Tasks::Task;
    // What of the form changed.
    enum class Part { shown, name, place, error, space };

    explicit ComputerFolderForm(ComputerFolderServices& services);
    ~ComputerFolderForm() override;
    ComputerFolderForm(const ComputerFolderForm&) = delete;
    ComputerFolderForm& operator=(const ComputerFolderForm&) = delete;

    static inline const QString chooseFolderButton = QStringLiteral("Use This Folder");
    static inline const QString chooseFolderMessage = QStringLiteral(
        "Choose the folder your footage goes in. Veskar adds a folder for each client and project inside it, and "
        "never moves or changes what's already there.");

    bool computerSetup() const { return shown_; }
    void setComputerSetup(bool value);
    const QString& computerName() const { return name_; }
    void setComputerName(QString value);
    ComputerFolders::Place computerPlace() const { return place_; }
    void setComputerPlace(ComputerFolders::Place value);
    const std::optional<QString>& computerError() const { return error_; }
    void setComputerError(std::optional<QString> value);

    void startComputerFolderSetup();
    void cancelComputerFolderSetup();
    // Making or taking up the folder writes off this thread, one at a time (a
    // click while one runs does nothing); each ends once it landed.
    Task createComputerFolder();
    void chooseExistingComputerFolder();
    Task useExistingComputerFolder(const QString& path);
    // Why the name typed can't be a new folder's in the place. Whether
    // something of that name is there is answered from the names in the place
    // read off this thread (when the form opens or its place changes, and
    // after each write); until they land none counts (making the folder still
    // refuses one that is there).
    std::optional<QString> computerNameProblem() const;
    QString computerPathWords() const;
    // Free and total bytes of the disk that holds the home of these folders,
    // as last read; none before a read landed or when it could not be read.
    std::optional<std::pair<int64_t, int64_t>> computerSpace() const { return space_; }
    // Reads them off this thread and publishes them; only the latest read
    // asked for lands. The pages that show the room ask when they open (the
    // names in the place are read again with them).
    Task readComputerSpace();
    // The tests' home folder is made first when the program looks at test drives only.
    void ensureTestHomeIfUsed();

signals:
    void changed(ComputerFolderForm::Part part);

private:
    // A computer folder made or taken up by `write` off this thread (`doing` names it in failures).
    Task writeComputerFolder(const QString& doing, bool makesHome,
                             std::function<ComputerFolders::Root(Catalog&)> write);
    // Reads the names in the place off this thread; only the latest read asked
    // for lands, told as the name's part.
    void readPlaceNames();
    void onThread() const;

    struct PlaceNames {
        ComputerFolders::Place place;
        QStringList names;
    };

    ComputerFolderServices& services_;
    bool shown_ = false;
    QString name_ = QStringLiteral("Footage");
    ComputerFolders::Place place_ = ComputerFolders::Place::pictures;
    std::optional<QString> error_;
    std::optional<std::pair<int64_t, int64_t>> space_;
    int64_t spaceRead_ = 0;
    std::optional<PlaceNames> names_;  // the names in a place, as last read
    int64_t namesRead_ = 0;
    bool writing_ = false;  // a computer folder is being made or taken up
};
