# The fixture's folders of code: a game folder of its own (arcade) is read
# because it is listed here, as the build's own list is read for the tree.
set(GAME_DIRS arcade)
set(SOURCE_DIRS engine ${GAME_DIRS} app)
