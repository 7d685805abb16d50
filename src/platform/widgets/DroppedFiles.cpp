/*
 * Turns a drag's URLs into host paths one for one, so that a URL that is no local file stays
 * visible as an empty path, by which a drop is then refused whole.
 */
#include "platform/widgets/DroppedFiles.h"

#include "platform/widgets/FailureMessage.h"

#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QUrl>

#include <algorithm>

namespace platform {

std::optional<std::vector<std::filesystem::path>> draggedFiles(const QMimeData* data) {
    if (!data || !data->hasUrls())
        return std::nullopt;
    std::vector<std::filesystem::path> files;
    // Never sorted: the order they come in is the order they load in.
    for (const QUrl& url : data->urls())
        files.emplace_back(url.isLocalFile() ? QFile::encodeName(url.toLocalFile()).toStdString()
                                             : std::string());
    return files;
}

std::optional<std::vector<std::filesystem::path>> takeDroppedFiles(QDropEvent* event,
                                                                   QWidget* owner) {
    auto dropped = draggedFiles(event->mimeData());
    event->acceptProposedAction();
    // One empty path refuses everything: two local WADs and a web link give three paths, the last
    // empty, and neither WAD is returned.
    if (!dropped || std::any_of(dropped->begin(), dropped->end(),
                                [](const std::filesystem::path& file) { return file.empty(); })) {
        showFailure(owner, NotFilesDropped);
        return std::nullopt;
    }
    return dropped;
}

} // namespace platform
