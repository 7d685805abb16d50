#include "platform/widgets/DroppedFiles.h"

#include <QFile>
#include <QMimeData>
#include <QUrl>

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

} // namespace platform
