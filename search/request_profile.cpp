// The request profile as one header block.
#include "search/request_profile.h"

namespace search {

std::string ProfileHeaderBlock() {
    std::string block;
    for (const ProfileHeader& header : kProfileHeaders) {
        if (!block.empty()) {
            block += "\r\n";
        }
        block.append(header.Name).append(": ").append(header.Value);
    }
    return block;
}

}  // namespace search
