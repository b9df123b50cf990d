#pragma once
// pinfall-data players print|check FILE
int runPlayers(int argc, char** argv);
