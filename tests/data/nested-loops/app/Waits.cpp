// Waits for its panel the way product code must not.
void Waits::show()
{
    panel.runModalLoop();
}
