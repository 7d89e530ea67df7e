# The Debian package, made by `cpack -G DEB` from the install rules (see scripts/package).

set(CPACK_PACKAGE_NAME search-collector)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR Shisuiji)
set(CPACK_PACKAGE_CONTACT "Shisuiji <support@shisuiji.net>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "collect the titles and links of web-search results")
set(CPACK_PACKAGE_DESCRIPTION
    "Search Collector asks a web-search service for a keyword, on the whole web
or on one site, within a time window, one result page or a range of pages,
and lists the title and real link of each result, leaving out titles that
hold a word of a blacklist. The rows can be opened, copied and exported as
CSV. The same search runs from a command line for scheduled collection,
writing CSV or JSON lines.")
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION net)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${PROJECT_HOMEPAGE_URL})
# The libraries the executable links are computed from it; the font is what shows Chinese at all,
# the public suffix list is what the cookie store reads at run time, and the trust store is what
# every https request verifies the service against.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-noto-cjk, publicsuffix, ca-certificates")
# Folders the package shares with the system keep the system's modes.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

include(CPack)
