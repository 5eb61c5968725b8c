// A program file that carries a version, for the version reader's test.
int main()
{
    return 0;
}
