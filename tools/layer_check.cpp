// A program that does nothing: each layer of the door library is linked into it whole,
// with only the layers under it, so a unit that calls a layer above its own stops the
// build at the link.
int main() { return 0; }
