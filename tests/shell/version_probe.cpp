// A program that only carries a version block, of a version other than Rendalo's.
int main() {
    return 0;
}
