#include "picture/puzzlepicture.h"

namespace ravelo {

TPictureRead ReadPuzzlePicture(const TGrayPicture&) {
    TPictureRead read;
    read.Error = "画像の中に9×9の盤が見つかりません。";
    return read;
}

} // namespace ravelo
