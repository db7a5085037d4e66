#include "form1.h"
#include "run_program.h" // the backend's: a Qt window, or the form on a web page

int main(int argc, char** argv) {
    return rt::runProgram<brickfall::Form1>(argc, argv, "brickfall");
}
