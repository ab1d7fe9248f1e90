#pragma once
// The application's style: the toolkit's own, with the scroll bars drawn as the Windows platform
// draws them, so a bar reads the way its user expects.
class QStyle;

// A new style over the toolkit's, for QApplication::setStyle, which takes it over.
QStyle* NewPlatformStyle();
