#include "core/settings/Settings.h"

bool TSettings::operator==(const TSettings& o) const
{
    return RandomP == o.RandomP && Enabled == o.Enabled && Host == o.Host
        && HostCycle == o.HostCycle && PingInterval == o.PingInterval
        && LogToFile == o.LogToFile && LogFile == o.LogFile && TimeOut == o.TimeOut
        && ErrorChoice == o.ErrorChoice && DisableError == o.DisableError
        && RestoreOnError == o.RestoreOnError && RandomHosts == o.RandomHosts
        && RandomMax == o.RandomMax && StartMinimized == o.StartMinimized
        && StartupWav == o.StartupWav && SuccessWav == o.SuccessWav
        && ErrorWav == o.ErrorWav && Hosts == o.Hosts;
}
