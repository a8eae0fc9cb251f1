/*
 * Lists the entry points through which script types reach a Lua state, so that the registration
 * list can name them without seeing the files that define them. They come in two kinds: a function
 * acts on the state that it is handed and has to run for each state that uses its class, while a
 * declaration is a constant that ties a module's name to its table of rows and belongs to no
 * state. The order of the lines here has no effect. A new type needs both its line here and its
 * place in the registration list.
 */
#pragma once

#include "script/declaration.h"

// Each Lua type that a package reaches, a module that `require` gives or a class whose handles it holds, has a file of
// its own in this folder: its named functions and its one table of rows. A class is put into a state by its function
// here, which names its C++ type and its base; a module is its declaration, which `declareModule` reads. The order in
// which the registration list (registry.cpp) takes them is the order of registration, and a class's base comes first.
namespace vosa::script::types {

void declareColorClass(lua_State* state);
void declareArrayClass(lua_State* state);
void declareChildrenClass(lua_State* state);
void declareCameraClass(lua_State* state);
void declareAxesClass(lua_State* state);
void declareSizeClass(lua_State* state);
void declareObjectClass(lua_State* state);
// A const object at namespace scope has internal linkage in C++ unless an earlier declaration says
// extern. The defining files include this header for that reason too: without this line in view,
// the definition would stay private to its file and the registration list would fail to link.
extern const Declaration kObjectModuleDeclaration;
// Has to run before the text and video classes, which both name Quad as their base.
void declareQuadClass(lua_State* state);
extern const Declaration kQuadModuleDeclaration;
// Has to run before the toggle button's class, which names Focusable as its base.
void declareFocusableClass(lua_State* state);
extern const Declaration kFocusableModuleDeclaration;
void declareRectangleClass(lua_State* state);
extern const Declaration kRectangleModuleDeclaration;
void declareCircleClass(lua_State* state);
extern const Declaration kCircleModuleDeclaration;
extern const Declaration kCircleOutlineModuleDeclaration;
void declareImageClass(lua_State* state);
extern const Declaration kImageModuleDeclaration;
void declareImageMirrorClass(lua_State* state);
extern const Declaration kImageMirrorModuleDeclaration;
// One class serves two C++ types: the module's `new` makes a label that can hold a colour table,
// but pushes it as a plain Label, and the colour rows tell the two apart with a dynamic_cast.
void declareTextClass(lua_State* state);
extern const Declaration kTextModuleDeclaration;
void declareFboObjectClass(lua_State* state);
extern const Declaration kFboObjectModuleDeclaration;
void declareMaskedFboObjectClass(lua_State* state);
extern const Declaration kMaskedFboObjectModuleDeclaration;
// No module stands beside this class, so a package cannot ask for a new texture and only meets one
// that another type hands it.
void declareTextureClass(lua_State* state);
void declareFontClass(lua_State* state);
void declarePictureClass(lua_State* state);
void declareSceneClass(lua_State* state);
extern const Declaration kSceneModuleDeclaration;
extern const Declaration kFontsModuleDeclaration;
void declareTextViewRenderClass(lua_State* state);
// Besides `new`, this module offers `renderHtmlWithShadow` directly. There the arguments start at
// index 1, while the object's methods start at 2, after the object.
extern const Declaration kTextViewRenderModuleDeclaration;
// A class apart from the one above, although both have the same method names: its rows choose the
// platform renderer, the other's the older one.
void declareTextViewRender2Class(lua_State* state);
extern const Declaration kTextViewRender2ModuleDeclaration;

// Carousel derives from CarouselBase in C++, so this one goes first in the registration.
void declareCarouselBaseClass(lua_State* state);
void declareCarouselClass(lua_State* state);
extern const Declaration kCarouselModuleDeclaration;
void declareCarouselItemClass(lua_State* state);
void declareItemContainerClass(lua_State* state);
void declareCarouselVerticalClass(lua_State* state);
extern const Declaration kCarouselVerticalModuleDeclaration;
void declareCarouselTimepickerClass(lua_State* state);
extern const Declaration kCarouselTimepickerModuleDeclaration;
void declareDropdownClass(lua_State* state);
extern const Declaration kDropdownModuleDeclaration;
// Registers a second class as well, "toggle_faces", whose handles keep preloaded pictures alive in
// the Lua registry. The module's `settype` pushes such a handle, so this has to have run before a
// package calls it.
void declareToggleButtonClass(lua_State* state);
extern const Declaration kToggleButtonModuleDeclaration;
void declareFullAlertClass(lua_State* state);
extern const Declaration kFullAlertModuleDeclaration;
void declareMultiChoiceAlertClass(lua_State* state);
extern const Declaration kMultiChoiceAlertModuleDeclaration;

void declareMat4Class(lua_State* state);
extern const Declaration kMat4ModuleDeclaration;
extern const Declaration kMatrixModuleDeclaration;
void declareVec2Class(lua_State* state);
extern const Declaration kVec2ModuleDeclaration;
void declareVec4Class(lua_State* state);
extern const Declaration kVec4ModuleDeclaration;
void declareBitmapClass(lua_State* state);
extern const Declaration kBitmapModuleDeclaration;
extern const Declaration kSysModuleDeclaration;
void declareModelClass(lua_State* state);
// The saved viewport lives in the object behind the handle, so each handle restores what it saved
// itself.
void declareViewportHelperClass(lua_State* state);
void declareProgramClass(lua_State* state);
extern const Declaration kGlibModuleDeclaration;
void declareFramebufferClass(lua_State* state);
extern const Declaration kEffectHelperModuleDeclaration;
extern const Declaration kGlModuleDeclaration;

void declareButtonClass(lua_State* state);
extern const Declaration kButtonModuleDeclaration;
extern const Declaration kButtonRefModuleDeclaration;
void declareSpriteSheetClass(lua_State* state);
void declareCircleButtonColorClass(lua_State* state);
void declareCircleButtonClass(lua_State* state);
extern const Declaration kCircleButtonModuleDeclaration;
void declareSpriteClass(lua_State* state);
extern const Declaration kSpriteModuleDeclaration;
void declareLoadingClass(lua_State* state);
extern const Declaration kLoadingModuleDeclaration;
extern const Declaration kJsonFileModuleDeclaration;

void declareScrollableInstanceClass(lua_State* state);
void declareScrollerClass(lua_State* state);
void declareScrollableClass(lua_State* state);
extern const Declaration kScrollableModuleDeclaration;
void declareMaskedScrollableClass(lua_State* state);
extern const Declaration kMaskedScrollableModuleDeclaration;
void declarePlainScrollableClass(lua_State* state);
extern const Declaration kPlainScrollableModuleDeclaration;

void declareCircleOutlineClass(lua_State* state);
void declareImageRefClass(lua_State* state);
extern const Declaration kImageRefModuleDeclaration;
void declareImageCopyClass(lua_State* state);
extern const Declaration kImageCopyModuleDeclaration;
void declareFboRefClass(lua_State* state);
extern const Declaration kFboRefModuleDeclaration;
extern const Declaration kMatrix2ModuleDeclaration;

void declareGaussianBlurClass(lua_State* state);
extern const Declaration kGaussianBlurModuleDeclaration;
void declareBloomClass(lua_State* state);
extern const Declaration kBloomModuleDeclaration;
void declareMotionBlurClass(lua_State* state);
extern const Declaration kMotionBlurModuleDeclaration;
void declarePlaneDataClass(lua_State* state);
void declarePlaneClass(lua_State* state);
extern const Declaration kPlaneModuleDeclaration;
void declarePageCurlClass(lua_State* state);
extern const Declaration kPageCurlModuleDeclaration;
void declareEmitterClass(lua_State* state);
void declareParticlesClass(lua_State* state);
extern const Declaration kParticlesModuleDeclaration;
void declareParticleListClass(lua_State* state);
void declareImageCroppedClass(lua_State* state);
extern const Declaration kImageCroppedModuleDeclaration;
void declareMaskedImageClass(lua_State* state);
extern const Declaration kMaskedImageModuleDeclaration;
extern const Declaration kImageMirrorOldModuleDeclaration;
void declareMeshClass(lua_State* state);
extern const Declaration kMeshModuleDeclaration;
void declareVideoClass(lua_State* state);
extern const Declaration kVideoModuleDeclaration;
// Shares the class of the module above: both make a Video and differ only in the form that they
// pass to it. This one goes by the name "video_".
extern const Declaration kOlderVideoModuleDeclaration;

// Declared for the Archive interface, not for one kind of archive. `list` works only where the
// object is a data::Zip, and answers nil and true for others, as it does for an archive with no
// names.
void declareZipClass(lua_State* state);
void declareLazyZipRequireClass(lua_State* state);
// Has no class function of its own: `new` takes two strings and passes on whatever arguments
// follow from index 3.
extern const Declaration kZipRequireModuleDeclaration;
extern const Declaration kLazyZipRequireModuleDeclaration;
extern const Declaration kLazyZipRequire2ModuleDeclaration;

void declareMeshVideoClass(lua_State* state);
extern const Declaration kObjParserModuleDeclaration;
extern const Declaration kObjLoaderModuleDeclaration;
extern const Declaration kMeshVideoModuleDeclaration;

void declareAnimator2(lua_State* state);

// Lua's own libraries as a package sees them, which the sandbox declares as it opens a state.
extern const Declaration kGlobalsDeclaration;
extern const Declaration kCoroutineDeclaration;
extern const Declaration kTableDeclaration;
extern const Declaration kStringDeclaration;

void declareIntArrayDataClass(lua_State* state);
void declareIntArrayClass(lua_State* state);
extern const Declaration kArraysModuleDeclaration;

} // namespace vosa::script::types
