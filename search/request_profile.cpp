// The request profile for one kind of request.
#include "search/request_profile.h"

#include "platform/http_content_encodings.h"

namespace search {

namespace {

bool SentOn(const ProfileHeader& header, Navigation navigation) {
    switch (header.On) {
        case ProfileHeader::SentOn::Both:
            return true;
        case ProfileHeader::SentOn::HomeVisit:
            return navigation == Navigation::HomeVisit;
        case ProfileHeader::SentOn::FromServicePage:
            return navigation == Navigation::FromServicePage;
    }
    return false;
}

}  // namespace

std::string AcceptedEncodings() {
    for (const ProfileHeader& header : kProfileHeaders) {
        if (header.Name == "Accept-Encoding") {
            return platform::http::DecodableEncodings(header.Value);
        }
    }
    return {};
}

std::vector<std::pair<std::string, std::string>> ProfileHeaders(Navigation navigation) {
    std::vector<std::pair<std::string, std::string>> headers;
    for (const ProfileHeader& header : kProfileHeaders) {
        if (!SentOn(header, navigation)) {
            continue;
        }
        std::string value =
            header.Name == "Accept-Encoding" ? AcceptedEncodings() : std::string(header.Value);
        if (!value.empty()) {
            headers.emplace_back(header.Name, std::move(value));
        }
    }
    return headers;
}

std::string ProfileHeaderBlock(Navigation navigation) {
    std::string block;
    for (const auto& [name, value] : ProfileHeaders(navigation)) {
        block.append(block.empty() ? "" : "\r\n").append(name).append(": ").append(value);
    }
    return block;
}

}  // namespace search
