/*
 * Renders the members' faces into layers and hands out views of them, so that a face shown in
 * several places is drawn once. The members stored at the start wait in unmade_ until makeNextFace
 * takes them; after that, signals from the data manager add, remove and redraw entries of faces_.
 * Entries are found by the stored record, so the methods that get a person from outside look up
 * that record with getUser first.
 */
#include "app/faces.h"

#include "base/utf8.h"
#include "data/data_manager.h"
#include "data/member_colors.h"
#include "scene/circle.h"
#include "scene/image.h"
#include "scene/label.h"
#include "scene/masked_fbo_object.h"

namespace vosa::app {
namespace {

using data::Person;

// The layer is larger than the disc and leaves 12.5 units free on each side of it.
constexpr Size kFaceSize{325, 325};
constexpr Size kDiscSize{300, 300};
constexpr double kInitialsSize = 110;

// The masked layer is made for the screen's width and shown in the face's, which this makes up for.
constexpr double kPhotoScale = 1.45;

// The crop shows its circle this far above the screen's centre.
constexpr double kCropOffset = 50;

constexpr std::string_view kCountryCode = "372";

// The mask has to be rendered before the masked layer takes its texture. A placement without
// values means scale 1 at 0, 0, to which the crop offset is added: a stored y of 20 puts the photo
// at 70.
void addPhoto(scene::Node& frame, const host::Bitmap& bitmap, const data::Placement& placement) {
    const auto mask = make<scene::FboObject>("picturemask");
    mask->add<scene::Circle>("circle", kDiscSize, kWhite);
    mask->updateFbo();

    const auto masked = frame.add<scene::MaskedFboObject>("avatar selector", screenSize(), mask->texture());
    masked->setScale(kPhotoScale);
    const auto photo = masked->add<scene::Image>(bitmap);
    photo->setScale(placement.scale.value_or(1));
    photo->moveTo(placement.x.value_or(0), placement.y.value_or(0) + kCropOffset);
    masked->renderAndFreeze();
    // The frozen layer keeps the rendered picture, so the photo's node can go. The shadow is added
    // to the frame afterwards, over the photo.
    photo->removeSelf();
    scene::addInnerShadow(frame, kDiscSize);
}

} // namespace

Faces::Faces(Making making) {
    data::DataManager& manager = data::manager();
    const auto add = [this](const Ref<Person>& person) { faces_.push_back(createUserFace(person)); };
    // The queue is a copy, so members who join or leave later do not change it; makeNextFace sorts
    // out those who have left.
    std::ranges::copy(manager.people.all(), std::back_inserter(unmade_));
    if (making == Making::atOnce)
        while (makeNextFace()) {
        }

    connections_.push_back(manager.people.joined.connect(add));
    connections_.push_back(manager.people.left.connect([this](const Ref<Person>& person) { remove(person); }));
    connections_.push_back(manager.people.faceChanged.connect([this](const Ref<Person>& person) { renew(*person); }));
    connections_.push_back(manager.people.merging.connect([this](const Ref<Person>& person) { followColor(person); }));
    connections_.push_back(manager.session.accountSwitched.connect([this] { removeAll(); }));
    connections_.push_back(manager.resumed.connect([this] {
        for (const Face& face : faces_)
            face.layer->renderAndFreeze();
    }));
}

// Draws the photo if one can be loaded, or else the initials. Only a face with initials gets a
// discColor, and followColor tells the two kinds apart by that.
Faces::Face Faces::createUserFace(const Ref<Person>& person) {
    const std::string name = person->name.value_or("");
    Face face{person, make<scene::FboObject>(name + " face", kFaceSize)};
    const auto frame = face.layer->add<scene::Focusable>(
        fmt::format("masked user {} face", person->id.value_or(Id()).text()), kDiscSize);

    if (const auto photo = loadFacePhoto(*person)) {
        // Both bg and its face are there, as loadFacePhoto fails without them.
        addPhoto(*frame, *photo, *person->bg->face);
    } else {
        face.discColor = person->color.value_or(scene::kMissingGrey);
        frame->add<scene::Circle>("circle", kDiscSize, *face.discColor, scene::CircleShadows{.innershadow = true});
        frame->add<scene::Label>(initialsOf(name), kInitialsSize, fonts().heading, inkOn(person->color));
    }
    // The faces strip and the map's filter row show a face at a few dozen pixels.
    face.layer->smoothWhenShrunk();
    // Comes last, because the layer freezes with what it holds at this point.
    face.layer->renderAndFreeze();
    return face;
}

// Skipped members do not use up a call: if A has left and B waits behind, one call drops A, makes
// B's face and returns true. False means that the queue is empty.
bool Faces::makeNextFace() {
    while (!unmade_.empty()) {
        const auto person = unmade_.front();
        unmade_.erase(unmade_.begin());
        // One who has left meanwhile gets none, and one who has joined again has had it made.
        if (!find(person) &&
            std::ranges::find(data::manager().people.all(), person) != data::manager().people.all().end()) {
            faces_.push_back(createUserFace(person));
            return true;
        }
    }
    return false;
}

// The pointer leads into faces_, so it holds only until an entry is added or erased.
const Faces::Face* Faces::find(const Ref<Person>& stored) const {
    const auto found = std::ranges::find(faces_, stored, &Face::person);
    return found == faces_.end() ? nullptr : &*found;
}

// No person at all and a person without a face both end in the empty node, so the caller gets
// something to place in either case.
std::shared_ptr<scene::Focusable> Faces::getUserFace(const Ref<Person>& person) const {
    if (const Face* face = person ? find(data::manager().people.getUser(*person)) : nullptr)
        return make<scene::FboRef>(*face->layer);
    return make<scene::Focusable>("user", kDiscSize);
}

// For somebody still in unmade_ there is nothing to remove; they get their face now, and
// makeNextFace passes them over later.
void Faces::renew(const Person& person) {
    if (const auto stored = data::manager().people.getUser(person)) {
        remove(stored);
        faces_.push_back(createUserFace(stored));
    }
}

// A photo does not show the colour, and an unchanged colour needs no new picture, so neither costs
// a rendering.
void Faces::followColor(const Ref<Person>& stored) {
    const Face* face = find(stored);
    if (face && face->discColor && stored->color && !data::isSameColor(face->discColor, stored->color))
        renew(*stored);
}

void Faces::remove(const Ref<Person>& stored) {
    if (const Face* face = find(stored))
        face->layer->removeSelf();
    std::erase_if(faces_, [&stored](const Face& face) { return face.person == stored; });
}

void Faces::removeAll() {
    // Without this, makeNextFace would go on working through the queue of the former account.
    unmade_.clear();
    for (const Face& face : std::exchange(faces_, {}))
        face.layer->removeSelf();
}

// A missing entry and a file that cannot be read both come back as a failure, which createUserFace
// answers with initials.
Result<host::Bitmap> loadFacePhoto(const Person& person) {
    if (!person.bg || !person.bg->face || !person.bg->face->file)
        return failure("No photo");
    return host::Bitmap::newFromPath(host::documents(*person.bg->face->file));
}

// Mari gives MA, and 37251 gives 51, as the country code is skipped first.
std::string initialsOf(std::string_view name) {
    return utf8::uppercase(utf8::substr(name, name.starts_with(kCountryCode) ? kCountryCode.size() : 0, 2));
}

// The light colours are white and two places in kMemberColors, so a change in that table's order
// has to be followed here.
Color inkOn(Maybe<Color> memberColor) {
    const bool isLight = memberColor == kWhite || data::isSameColor(memberColor, data::kMemberColors[6]) ||
                         data::isSameColor(memberColor, data::kMemberColors[7]);
    return isLight ? kBlack : kWhite;
}

} // namespace vosa::app
