/*
 * Finds the photos below a folder, shows them in the grid of Picker and hands the chosen one to
 * the app. A search runs on the worker thread and posts its list to the event queue, and the
 * choice is then decoded on a worker in the same way. Painting gathers the files of the cells it
 * draws and asks the thumbnail cache for just those. The chosen photo is also written to a file,
 * from which restorePhoto can bring it back in a later run.
 */
#include "desktop/views/photo_picker.h"

#include "base/strings.h"
#include "desktop/graphics/pixbuf_bitmaps.h"
#include "desktop/views/view_stack.h"
#include "host/file_handle.h"

namespace vosa::desktop {
namespace {

namespace fs = std::filesystem;

constexpr Phrase kTitle{"Vali pilt", "Choose a photo", "Выберите фото"};
constexpr Phrase kNoPhotos{"Pilte ei ole", "There are no photos", "Фотографий нет"};

constexpr int kColumns = 3;
constexpr double kCellSize = theme::kWidth / kColumns;
// Entries directly in the folder have depth 0, so files are found down to four folders below it.
constexpr int kDeepestFolder = 4;
constexpr std::uintmax_t kLargestFile = 100 << 20;

bool isPhoto(const fs::directory_entry& entry) {
    const std::string ending = asciiLower(entry.path().extension().string());
    std::error_code unreadable;
    // A size that cannot be read comes back as the largest possible number, so such a file fails
    // the limit.
    return (ending == ".jpg" || ending == ".jpeg" || ending == ".png") && entry.file_size(unreadable) <= kLargestFile;
}

std::vector<std::string> findPhotos(const fs::path& folder, const std::stop_token& stop) {
    std::vector<std::pair<fs::file_time_type, std::string>> found;
    std::error_code error;
    fs::recursive_directory_iterator entry(folder, fs::directory_options::skip_permission_denied, error);
    // A folder that cannot be opened gives an end iterator at once, and a failed increment turns
    // into one, so an error ends the search with what was found so far.
    for (; entry != fs::end(entry) && !stop.stop_requested(); entry.increment(error)) {
        const bool hidden = entry->path().filename().string().starts_with('.');
        if (hidden || entry.depth() >= kDeepestFolder)
            entry.disable_recursion_pending();
        if (!hidden && isPhoto(*entry))
            found.emplace_back(entry->last_write_time(error), entry->path());
    }
    // Pairs compare by time first, so the newest file leads, and equal times are ordered by path.
    std::ranges::sort(found, std::greater());

    std::vector<std::string> files;
    files.reserve(found.size());
    for (auto& [time, file] : found)
        files.push_back(std::move(file));
    return files;
}

std::optional<host::Bitmap> loadPhoto(const std::string& file, PixelSize atMost) {
    return decodePhoto(host::readFile(file).value_or(""), atMost);
}

} // namespace

PhotoPicker::PhotoPicker(ViewStack& stack, PhotoLibrary& library)
    : Picker(stack, {.title = kTitle, .whenEmpty = kNoPhotos, .columns = kColumns, .rowHeight = kCellSize}),
      library_(library) {}

void PhotoPicker::startPickingPhoto(PixelSize atMost) {
    atMost_ = atMost;
    // Forces a new cache, and keeps that of an earlier pick from being taken for a softer version
    // of this one.
    thumbnailSide_ = 0;
    makeThumbnails();

    searching_ = true;
    // Opens the view before the count is known, so that it does not claim that there are no photos
    // during the search.
    showItems(std::nullopt, library_.folder);
    const auto show = guarded([this](const std::vector<std::string>& files) {
        // chosen clears the flag when the user leaves early. A list that arrives after that must
        // be dropped, since showItems would open the view again.
        if (!std::exchange(searching_, false))
            return;
        files_ = files;
        showItems(files_.size(), library_.folder);
    });
    // Assigning a new thread asks the old one to stop and waits for it to end, so there is one
    // worker at a time.
    worker_ = std::jthread([this, show](const std::stop_token& stop) {
        if (auto files = findPhotos(library_.folder, stop); !stop.stop_requested())
            stack().events.post(std::bind_front(show, std::move(files)));
    });
}

void PhotoPicker::makeThumbnails() {
    // A cell shows the middle square, for which a photo's longer side must be the larger.
    const int side = static_cast<int>(1.5 * kCellSize * stack().density());
    // The size only grows during a pick: at a lower density the larger thumbnails still serve.
    if (side <= thumbnailSide_)
        return;
    if (thumbnailSide_ > 0)
        softer_ = std::move(thumbnails_);
    thumbnailSide_ = side;
    thumbnails_ = std::make_unique<PictureCache>(stack().events, stack().scheduler,
                                                 [side](const std::string& file, const std::stop_token&) {
                                                     return loadPhoto(file, {side, side});
                                                 });
    thumbnails_->changed = [this] { repaint(); };
}

void PhotoPicker::cleanup() {
    // Without a photo in hand the kept file is left alone, as it may still be waiting for
    // restorePhoto.
    if (!std::exchange(picked_, std::nullopt))
        return;
    std::error_code ignored;
    fs::remove(library_.keptPick, ignored);
}

void PhotoPicker::restorePhoto() {
    // The flag is in the shared library, so the first picker to ask takes the photo, and a second
    // call does nothing.
    if (!std::exchange(library_.restored, false))
        return;
    picked_ = PixbufBitmaps().decode(host::readFile(library_.keptPick).value_or(""));
    if (picked_)
        onPhotoPicked.post(stack().events, true);
}

void PhotoPicker::paint(Painter& painter) {
    // There is no cache before the first pick or after a choice.
    if (!thumbnails_)
        return;
    makeThumbnails();
    // paintItem fills the list while the grid is painted, so it is cleared before and handed over
    // after.
    painted_.clear();
    Picker::paint(painter);
    thumbnails_->want(painted_);
}

void PhotoPicker::paintItem(Painter& painter, int index, Rect cell, bool highlighted) {
    // The reference points into the growing list and holds until the next item is added, which is
    // after this call.
    const std::string& file = painted_.emplace_back(files_[index]);
    const Rect frame = inset(cell, 2);
    painter.fill(frame, theme::kTint);
    // The sharp thumbnail comes first, then the one of a smaller scale, then the file's name if
    // decoding failed. While none of these is there, the tint shows alone.
    if (cairo_surface_t* thumbnail = thumbnails_->find(file))
        painter.cover(frame, thumbnail);
    else if (cairo_surface_t* softer = softer_ ? softer_->find(file) : nullptr)
        painter.cover(frame, softer);
    else if (thumbnails_->hasFailed(file))
        painter.label(inset(frame, 10), fs::path(file).filename().string(),
                      {.size = 15, .color = theme::kDim, .align = Align::centre});
    if (highlighted)
        painter.outline(frame, theme::kGreen, 0, 4);
}

void PhotoPicker::chosen(std::optional<int> index) {
    searching_ = false;
    thumbnails_.reset();
    softer_.reset();
    if (!index)
        return onPhotoPicked.post(stack().events, false);

    const auto deliver = guarded([this](const std::optional<host::Bitmap>& photo) {
        // Set before the delivery, so that a listener that calls getBitmap at once gets the new
        // photo.
        if (photo)
            picked_ = photo;
        onPhotoPicked.deliver(photo.has_value());
    });
    // File and size are copied into the thread, since a new pick may replace both members while it
    // runs. The photo is written to the kept file before the result is posted.
    worker_ = std::jthread([this, deliver, file = files_[*index], atMost = atMost_] {
        auto photo = loadPhoto(file, atMost);
        if (photo)
            host::replaceFile(library_.keptPick, PixbufBitmaps().encode(*photo, host::ImageFormat::jpg).value_or(""));
        stack().events.post(std::bind_front(deliver, std::move(photo)));
    });
}

} // namespace vosa::desktop
