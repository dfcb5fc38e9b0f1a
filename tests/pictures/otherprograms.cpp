#include "pictureset.h"

namespace ravelo {

std::string AddOtherProgramPictures(std::vector<TBasePicture>&, const std::string&) {
    return "other programs: not yet";
}

} // namespace ravelo
