# Third-party libraries that imcore links. Each subsystem that needs one adds it here.
pkg_check_modules(IMCORE_DEPLOY_LIBS REQUIRED IMPORTED_TARGET pugixml libzip libcurl)
target_link_libraries(imcore PUBLIC PkgConfig::IMCORE_DEPLOY_LIBS)
pkg_check_modules(IMCORE_DB_LIBS REQUIRED IMPORTED_TARGET libmariadb)
target_link_libraries(imcore PUBLIC PkgConfig::IMCORE_DB_LIBS)
