#pragma once
// The sprite atlases that belong to no single window: item icons, creature
// portraits (normal and flash, each with an alternate set for fake-model
// mode), gray copies of atlases, and per-language text atlases and fonts.
// Main thread only.
//
// A data file is taken from the data folder (persistentDataPath) when it is
// there, else from the package (streamingAssetsPath). Bundles are the
// engine's asset bundle files; a bundle put on QVAtlasBundleShelf (an
// in-memory stand-in that tests fill) at a path is taken in place of a file.
// The model modes and the locale are the platform's (QVPlatformView).

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/game_object.h"
#include "platform/uikit/ui_atlas.h"
#include "platform/uikit/ui_widget.h"

// Bundles by resolved path: each a main asset and named assets (templates).
class QVAtlasBundleShelf {
 public:
  static void Put(const std::string& path, engine::GameObject* mainAsset,
                  std::map<std::string, engine::GameObject*> assets = {});
  static void Remove(const std::string& path);
  static void Clear();
  // Nothing when no bundle has that path; else the asset (empty name: the
  // main one), nullptr when the bundle lacks it.
  static std::optional<engine::GameObject*> Open(const std::string& path, const std::string& assetName);
};

class QVAtlasResMgr {
 public:
  static constexpr int CST_MAX_ITEM_ATLAS = 2;
  static constexpr int CST_MAX_CHARACTER_ALTAS = 4;
  static constexpr int CST_MAX_FLASH_CHARACTER_ATLAS = 4;
  static constexpr int CST_MAX_CHARACTER_BAK_ATLAS = 4;


  static QVAtlasResMgr* SharedInstance();
  // The next SharedInstance makes a new, empty one.
  static void Release();
  // Makes the toolkit's sprites keep gray copies here, pass text atlases
  // through GetMultiLangTextAtlas and take the review variants of sprite
  // names in review or fake-model mode. SharedInstance does this on first use.
  static void InstallSpriteSource();
  static void UninstallSpriteSource();

  void LoadAllAtlasRes();
  void DeleteAllExternalAtlases();

  // The flash family when isFlash is exactly 1; in fake-model mode the
  // family's alternate set first. The handbook index plays no part.
  uikit::UIAtlas* GetCharacterPortraitAtlas(const std::string& spriteName, int isFlash, int handbookIndex = 0);
  template <class CharacterInfo>
  void SetCharacterPortraitSprite(uikit::UISprite* sprite, const CharacterInfo& info) {
    if (!sprite) return;
    sprite->set_atlas(GetCharacterPortraitAtlas(info.m_modelName, info.m_isFlash));
    sprite->set_spriteName(info.m_modelName);
  }
  // The item atlas with the sprite named by the icon number; logs when none.
  uikit::UIAtlas* GetItemAtlasByIcon(int iconName);
  template <class ItemInfo>
  uikit::UIAtlas* GetItemAtlas(const ItemInfo& info) {
    return GetItemAtlasByIcon(info.m_iconName);
  }

  // An atlas that window layouts name: a loaded atlas of that name, else the
  // main asset of "/AssetBundles/Atlases/<name>.assetbundle" (the data folder
  // first, then the package), loaded once and kept; nullptr when there is
  // none. Layouts find their atlases here (see qvui::RegisterLayoutKinds).
  uikit::UIAtlas* GetWindowAtlas(std::string_view name);

  void AddGrayAtlas(uikit::UIAtlas* atlas);
  uikit::UIAtlas* GetGrayAtlas(const std::string& name);
  void ReleaseAllGrayAtlases();

  uikit::UIAtlas* GetMultiLangTextAtlas(uikit::UIAtlas* atlas);
  uikit::UIFont* GetMultiLangTextUIFont(uikit::UIFont* font);

  using AtlasList = std::vector<engine::Handle<uikit::UIAtlas>>;
  AtlasList m_itemAtlasList;
  AtlasList m_characterPortraitAtlasList;
  AtlasList m_characterFlashPortraitAtlasList;
  AtlasList m_characterPortraitBakAtlasList;
  AtlasList m_characteFlashPortraitBakAtlasList;
  AtlasList m_grayAtlasList;
  std::map<std::string, engine::Handle<uikit::UIAtlas>, std::less<>> m_windowAtlasList;
  std::map<std::string, engine::Handle<uikit::UIAtlas>> m_multiLangTextAtlasList;
  std::map<std::string, engine::Handle<uikit::UIFont>> m_multyLangTextFontList;

 private:
  struct Family {
    const char* pattern;
    int count;
    AtlasList QVAtlasResMgr::*list;
    const char* error;
  };
  static const Family kFamilies[5];
  static std::string FamilyFileName(const Family& family, int index);
  void LoadFamily(const Family& family);
  std::string Locale() const;
};
