// A program made of the plain printing core and nothing else: the print tests start it to see
// which libraries that core brings with it.
int main()
{
    return 0;
}
