/*
 * Fills a Lua state with the script types, one function for each family. A class declaration tells
 * the state how a C++ type behaves in scripts, while a module declaration gives scripts functions
 * to call, such as `new`. The functions keep nothing between calls and share only the state they
 * are given, so what a family offers depends on its function having been run on that state. A new
 * type needs its call added here.
 */
#include "script/binding.h"
#include "script/types/types.h"

// The order in which the Lua types are put into a package's state, family by family.
namespace vosa::script {

using namespace types;

// The base nodes and the values that they use. Some classes, such as the colour and the children,
// have no module in this list.
void bindNodes(lua_State* state) {
    declareColorClass(state);
    declareArrayClass(state);
    bindShownTextures(state);
    declareChildrenClass(state);
    declareCameraClass(state);
    declareAxesClass(state);
    declareSizeClass(state);

    // Bases come before what is built on them: the quad names `Node` as its base, and the
    // rectangle names `Quad`.
    declareObjectClass(state);
    declareQuadClass(state);
    declareFocusableClass(state);
    declareRectangleClass(state);
    declareCircleClass(state);
    declareImageClass(state);
    declareImageMirrorClass(state);
    declareTextClass(state);
    declareFboObjectClass(state);
    declareMaskedFboObjectClass(state);

    declareTextureClass(state);
    declareFontClass(state);
    declarePictureClass(state);
    declareSceneClass(state);
    declareTextViewRenderClass(state);
    declareTextViewRender2Class(state);

    declareModule(state, kObjectModuleDeclaration);
    declareModule(state, kQuadModuleDeclaration);
    declareModule(state, kFocusableModuleDeclaration);
    declareModule(state, kRectangleModuleDeclaration);
    declareModule(state, kCircleModuleDeclaration);
    // The class that goes with this module is declared in `bindDrawing`, so circle outlines take
    // both functions.
    declareModule(state, kCircleOutlineModuleDeclaration);
    declareModule(state, kImageModuleDeclaration);
    declareModule(state, kImageMirrorModuleDeclaration);
    declareModule(state, kTextModuleDeclaration);
    declareModule(state, kFontsModuleDeclaration);
    declareModule(state, kTextViewRenderModuleDeclaration);
    declareModule(state, kTextViewRender2ModuleDeclaration);
    declareModule(state, kFboObjectModuleDeclaration);
    declareModule(state, kMaskedFboObjectModuleDeclaration);
    declareModule(state, kSceneModuleDeclaration);
}

// The carousel's base, item and container get a class and no module here; the other controls get
// both.
void bindControls(lua_State* state) {
    declareCarouselBaseClass(state);
    declareCarouselClass(state);
    declareCarouselItemClass(state);
    declareItemContainerClass(state);
    declareCarouselVerticalClass(state);
    declareCarouselTimepickerClass(state);
    declareDropdownClass(state);
    declareToggleButtonClass(state);
    declareFullAlertClass(state);
    declareMultiChoiceAlertClass(state);

    declareModule(state, kCarouselModuleDeclaration);
    declareModule(state, kCarouselVerticalModuleDeclaration);
    declareModule(state, kCarouselTimepickerModuleDeclaration);
    declareModule(state, kDropdownModuleDeclaration);
    declareModule(state, kToggleButtonModuleDeclaration);
    declareModule(state, kFullAlertModuleDeclaration);
    declareModule(state, kMultiChoiceAlertModuleDeclaration);
}

// Some modules here, such as `kSysModuleDeclaration` and `kGlModuleDeclaration`, stand without a
// class of the same name.
void bindGl(lua_State* state) {
    declareMat4Class(state);
    declareVec2Class(state);
    declareVec4Class(state);
    declareBitmapClass(state);
    declareModelClass(state);
    declareProgramClass(state);
    declareFramebufferClass(state);
    declareViewportHelperClass(state);

    declareModule(state, kMatrixModuleDeclaration);
    declareModule(state, kMat4ModuleDeclaration);
    declareModule(state, kVec2ModuleDeclaration);
    declareModule(state, kVec4ModuleDeclaration);
    declareModule(state, kSysModuleDeclaration);
    declareModule(state, kBitmapModuleDeclaration);
    declareModule(state, kGlibModuleDeclaration);
    declareModule(state, kEffectHelperModuleDeclaration);
    declareModule(state, kGlModuleDeclaration);
}

// The sprite sheet and the circle button's colour are classes without a module.
void bindWidgets(lua_State* state) {
    declareButtonClass(state);
    declareSpriteSheetClass(state);
    declareCircleButtonColorClass(state);
    declareCircleButtonClass(state);
    declareSpriteClass(state);
    declareLoadingClass(state);

    declareModule(state, kButtonModuleDeclaration);
    declareModule(state, kButtonRefModuleDeclaration);
    declareModule(state, kCircleButtonModuleDeclaration);
    declareModule(state, kSpriteModuleDeclaration);
    declareModule(state, kLoadingModuleDeclaration);
    declareModule(state, kJsonFileModuleDeclaration);
}

// `Scroller` is declared ahead of the plain scrollable, which names it as its base. It has no
// module of its own here.
void bindScrollers(lua_State* state) {
    declareScrollableInstanceClass(state);
    declareScrollerClass(state);
    declareScrollableClass(state);
    declareMaskedScrollableClass(state);
    declarePlainScrollableClass(state);

    declareModule(state, kPlainScrollableModuleDeclaration);
    declareModule(state, kScrollableModuleDeclaration);
    declareModule(state, kMaskedScrollableModuleDeclaration);
}

// Holds the class of the circle outline, whose module `bindNodes` declares.
void bindDrawing(lua_State* state) {
    declareCircleOutlineClass(state);
    declareImageRefClass(state);
    declareImageCopyClass(state);
    declareFboRefClass(state);

    declareModule(state, kImageRefModuleDeclaration);
    declareModule(state, kImageCopyModuleDeclaration);
    declareModule(state, kFboRefModuleDeclaration);
    declareModule(state, kMatrix2ModuleDeclaration);
    // These two classes come after the modules above, but still ahead of the arrays module.
    declareIntArrayDataClass(state);
    declareIntArrayClass(state);
    declareModule(state, kArraysModuleDeclaration);
}

// Types that hand out others stand next to them: a page curl gives its plane, and a plane gives
// its `PlaneData` vertices, so the three are declared from the innermost outwards.
void bindContent(lua_State* state) {
    declareGaussianBlurClass(state);
    declareBloomClass(state);
    declareMotionBlurClass(state);
    declarePlaneDataClass(state);
    declarePlaneClass(state);
    declarePageCurlClass(state);
    // The particle engine's getters push an emitter and a particle list, so a state with engines
    // needs all three classes. Only the engine has a module.
    declareEmitterClass(state);
    declareParticlesClass(state);
    declareParticleListClass(state);
    declareImageCroppedClass(state);
    declareMaskedImageClass(state);
    declareMeshClass(state);
    declareVideoClass(state);

    declareModule(state, kGaussianBlurModuleDeclaration);
    declareModule(state, kBloomModuleDeclaration);
    declareModule(state, kMotionBlurModuleDeclaration);
    declareModule(state, kPlaneModuleDeclaration);
    declareModule(state, kPageCurlModuleDeclaration);
    declareModule(state, kParticlesModuleDeclaration);
    declareModule(state, kMaskedImageModuleDeclaration);
    declareModule(state, kImageCroppedModuleDeclaration);
    declareModule(state, kImageMirrorOldModuleDeclaration);
    declareModule(state, kMeshModuleDeclaration);
    declareModule(state, kVideoModuleDeclaration);
    // A second video module, beside the one above, with a single video class declared for the
    // family.
    declareModule(state, kOlderVideoModuleDeclaration);
}

// Two classes serve three modules: `kLazyZipRequire2ModuleDeclaration` has no class of its own
// name here.
void bindLoaders(lua_State* state) {
    declareZipClass(state);
    declareLazyZipRequireClass(state);

    declareModule(state, kZipRequireModuleDeclaration);
    declareModule(state, kLazyZipRequireModuleDeclaration);
    declareModule(state, kLazyZipRequire2ModuleDeclaration);
}

// The mesh video is the one class here; the parser and the loader are declared as modules alone.
void bindModels(lua_State* state) {
    declareMeshVideoClass(state);
    declareModule(state, kObjParserModuleDeclaration);

    declareModule(state, kObjLoaderModuleDeclaration);
    declareModule(state, kMeshVideoModuleDeclaration);
}

// A single call, with no separate module declaration beside it.
void bindAnimator(lua_State* state) {
    declareAnimator2(state);
}

} // namespace vosa::script
