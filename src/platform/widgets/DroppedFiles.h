#pragma once

#include <filesystem>
#include <optional>
#include <vector>

class QDropEvent;
class QMimeData;
class QWidget;

namespace platform {

// The files a drag carries, as host paths (the host's bytes), in the order
// they come; nothing when it carries no URL at all. A URL that is not a
// file of this computer is an empty path, for the drop to refuse.
std::optional<std::vector<std::filesystem::path>> draggedFiles(const QMimeData* data);

// The files a drop carries, the drop accepted; nothing, the player told
// over owner, when it carries anything that is not a file of this computer.
std::optional<std::vector<std::filesystem::path>> takeDroppedFiles(QDropEvent* event,
                                                                   QWidget* owner);

// What a drop of something that is no file is told.
inline constexpr const char* NotFilesDropped =
    "Only files of this computer can be dropped here: WADs, DeHackEd patches and zip archives "
    "of them. Nothing was added.";

} // namespace platform
