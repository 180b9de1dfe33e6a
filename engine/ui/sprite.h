#pragma once
// Pictures shown by UI images: eng::Texture and eng::Sprite live with the rest
// of the media types. Only the headers are used here, so engine_ui does not
// link the media library.
#include "engine/media/sprite.h"
#include "engine/media/texture.h"
