// Starts the job and continues in its callback: no nested loop (runModalLoop() is only named here).
void Continues::start()
{
    job.start([this] { finished(); });
}
