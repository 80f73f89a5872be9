#pragma once
// Paths of the login window's panels, shared by the scene's source files.

namespace qvlogin {

inline constexpr const char* kButtonPanel = "Camera/ButtonPanel";
inline constexpr const char* kLoginPanel = "Camera/LoginPanel";
// The store channel's own sign-in, which the client never starts by itself.
inline constexpr const char* kSdkLoginBtn = "Camera/ButtonPanel/SdkLoginBtn";
inline constexpr const char* kRegisterPanel = "Camera/RegisterPanel";
inline constexpr const char* kCreatorPanel = "Camera/PlayerCreatorPanel";
// The agreements' and age notes' buttons at the foot of the login screen.
inline constexpr const char* kPrivacyPanel = "Camera/PrivacyPanel";
inline constexpr const char* kUnzipPanel = "Camera/UnzipPanel";
inline constexpr const char* kUpdatePanel = "Camera/UpdateResPanel";
// The channel's cover picture over the packaged background.
inline constexpr const char* kCoverTexture = "Camera/BgPanel/Texture";
inline constexpr const char* kServerLabel = "Camera/ButtonPanel/Anchor-Bottom/ServerListBtn/Label";
// The opening and the creation stage.
inline constexpr const char* kSpeechPanel = "Camera/OpenAnimationTake";
inline constexpr const char* kSpeechLabel = "Camera/OpenAnimationTake/Root/Content/ContentLabel";
inline constexpr const char* kOpening = "OpenAnimation";
inline constexpr const char* kStage = "MakePlayer";
inline constexpr const char* kStageBg = "MakePlayerBg";

}  // namespace qvlogin
