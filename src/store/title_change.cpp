/*
 * Keeps an in-memory stack of title changes and takes the newest back through its platform's file.
 * Record drops changes that altered nothing and evicts the oldest past Depth. Undo forgets a
 * change on a conflict but keeps it on any other failure.
 */
#include "store/title_change.h"

#include <algorithm>

#include "store/platform_file.h"

bool TTitleChange::ChangedAnything() const {
    return std::any_of(Steps.begin(), Steps.end(),
                       [](const TTitleStep& step) { return step.Before != step.After; });
}

std::optional<std::string> TTitleChange::RestoredTitle() const {
    for (const TTitleStep& step : Steps) {
        if (step.Before) {
            return step.Before->Name;
        }
    }
    return std::nullopt;
}

TUndoConflictError::TUndoConflictError(const std::string& name)
    : TStoreError("The title " + name + " has changed since; the change is not taken back"),
      name_(name) {}

void TUndoHistory::Record(TTitleChange change) {
    if (!change.ChangedAnything()) {
        return;
    }
    changes_.push_back(std::move(change));
    if (changes_.size() > Depth) {
        changes_.pop_front();
    }
}

const TTitleChange* TUndoHistory::Next() const {
    return changes_.empty() ? nullptr : &changes_.back();
}

TUndone TUndoHistory::Undo(const TDataFolder& folder) {
    if (changes_.empty()) {
        throw TInputError("Nothing to undo");
    }
    TVersionChange versions;
    try {
        versions = folder.File(changes_.back().Platform).TakeBack(changes_.back());
    } catch (const TUndoConflictError&) {
        changes_.pop_back();
        throw;
    }
    TUndone undone{std::move(changes_.back()), versions};
    changes_.pop_back();
    return undone;
}
