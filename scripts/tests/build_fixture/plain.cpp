// Supplies the second 1 of the sum main checks.
int Plain()
{
    return 1;
}
