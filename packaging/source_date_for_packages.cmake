# SPDX-License-Identifier: MIT
# Run by CPack first among the scripts it runs before making a package (CPACK_PRE_BUILD_SCRIPTS):
# puts the date configuring took (packaging/source_date.cmake) in CPack's environment, where its
# Debian generator, rpmbuild and the scripts it runs afterwards read SOURCE_DATE_EPOCH.
set(ENV{SOURCE_DATE_EPOCH} "${CPACK_BRACKET_REPORT_SOURCE_DATE_EPOCH}")
