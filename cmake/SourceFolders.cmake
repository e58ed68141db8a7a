# The tree's folders of code, read by the build (CMakeLists.txt) and by the
# source checks (cmake/SourceStatements.cmake), so a folder added here is
# built and checked alike.
set(GAME_DIRS shell data combat level home shop panels promo)
# Every folder whose code ships: the engine, the game and the desktop edition.
set(SOURCE_DIRS engine ${GAME_DIRS} app)
