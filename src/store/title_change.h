#pragma once

#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "store/data_folder.h"
#include "store/errors.h"
#include "store/platform.h"
#include "store/title_record.h"

// What a change did to the title of one name: its record before and after,
// nothing where the file held no title of that name.
struct TTitleStep {
    std::string Name;
    std::optional<TTitleRecord> Before;
    std::optional<TTitleRecord> After;
};

enum class TChangeKind { Add, Delete, Edit };

// One change of a platform's file, as taking it back needs it.
struct TTitleChange {
    TChangeKind Kind = TChangeKind::Edit;
    TPlatform Platform = TPlatform::plPlayStation;
    std::string Title;  // the name the person knows the change by
    std::vector<TTitleStep> Steps;
    // The file before and after: a list read from the version before shows
    // the file after once the titles of the steps are read again.
    TVersionChange Versions;

    // False for a change that left every title as it was.
    bool ChangedAnything() const;
    // The title that taking the change back brings back, if any.
    std::optional<std::string> RestoredTitle() const;
};

// A change cannot be taken back: a title it touched is no longer as the
// change left it (another program changed it since).
class TUndoConflictError : public TStoreError {
  public:
    explicit TUndoConflictError(const std::string& name);
    const std::string& Name() const { return name_; }

  private:
    std::string name_;
};

// A change taken back, and the file's versions before and after that.
struct TUndone {
    TTitleChange Change;
    TVersionChange Versions;
};

// The changes of this run that can still be taken back, newest last. Kept in
// memory only.
class TUndoHistory {
  public:
    static constexpr std::size_t Depth = 100;

    // Keeps a change that changed anything; the oldest goes beyond Depth.
    void Record(TTitleChange change);

    // The change Undo takes back, if any.
    const TTitleChange* Next() const;

    // Takes the newest change back: once every title it touched is found as
    // the change left it, those titles become what they were before, all six
    // fields, in one atomic replacement of the file. Throws
    // TUndoConflictError, and the change is forgotten since it can never be
    // taken back; TWriteError and TFolderBusyError keep it.
    TUndone Undo(const TDataFolder& folder);

  private:
    std::deque<TTitleChange> changes_;
};
