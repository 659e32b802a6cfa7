// The results widgets' tests: one program, each test class run in turn.

#include <QApplication>
#include <QTest>

int RunResultListTests(int argc, char **argv);
int RunResultWindowTests(int argc, char **argv);
int RunResultDialogTests(int argc, char **argv);

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    int failed = 0;
    failed += RunResultListTests(argc, argv);
    failed += RunResultWindowTests(argc, argv);
    failed += RunResultDialogTests(argc, argv);
    return failed == 0 ? 0 : 1;
}
