// Stands in for <GL/glut.h> while the game layer (src/game) compiles: the rules draw
// nothing, open no window and read no input device, so that a replay can be checked
// wherever a C++ compiler runs. Drawing goes in src/draw, the program in src/app.
#error "src/game includes no SDL, OpenGL, GLU or GLUT header: drawing goes in src/draw, the program in src/app"
