#include "form1.h"
#include "qt/qt_runtime.h"

int main(int argc, char** argv) {
    return rt::qt::runProgram<brickfall::Form1>(argc, argv, "brickfall");
}
